// A failed check in a fuzz target: print what broke and abort, so that libFuzzer saves the
// input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond, what)                                                              \
    do {                                                                                    \
        if (!(cond)) {                                                                      \
            std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", __FILE__, __LINE__, #cond, \
                         what);                                                             \
            std::abort();                                                                   \
        }                                                                                   \
    } while (0)
