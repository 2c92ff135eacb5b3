// The command line's whole run once the process is set up: the language, the options, then
// the help, the version or the command. main() calls it; the tests call it in their own
// process, with the pseudo-language in place.
#pragma once

#include <string>
#include <vector>

#include "CliExit.h"

// args without the program's name, UTF-8 (ProgramArguments); bAllText: false when one of
// them was not text where the system gave it (Windows: an unpaired UTF-16 surrogate). What it
// prints goes to standard output and error.
CliExit RunCommandLine(const std::vector<std::string>& args, bool bAllText = true);
