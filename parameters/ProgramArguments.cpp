/*
 * Returns argv's bytes after the program's name; argc below 2 gives none.
 */
#include "ProgramArguments.h"

std::vector<std::string> ProgramArguments(int argc, const char* const* argv, bool* pAllText) {
    if (pAllText) *pAllText = true;
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}
