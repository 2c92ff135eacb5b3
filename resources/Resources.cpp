/*
 * Runs the generated image registration at most once per process, however many callers ask.
 */
#include "resources/Resources.h"

#include <mutex>

void RegisterEmbeddedResources();  // generated

void RegisterProgramResources() {
    static std::once_flag once;
    std::call_once(once, [] { RegisterEmbeddedResources(); });
}
