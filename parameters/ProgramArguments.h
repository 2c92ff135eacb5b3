// The program's arguments as UTF-8, as every text of the program is.
#pragma once

#include <string>
#include <vector>

// argv[1] on. On Windows they come from the wide command line, converted once: argv there is
// the command line in the ANSI code page, which has turned whatever it cannot hold into '?'.
// Elsewhere they are argv's bytes as given. *pAllText (when given) is false when an argument
// is no text: on Windows one that is not valid UTF-16 (a lone surrogate, U+FFFD in its place
// here); never elsewhere, where each use checks the bytes it needs as text.
std::vector<std::string> ProgramArguments(int argc, const char* const* argv, bool* pAllText = nullptr);
