#pragma once
// What the window program's command line asks for. The window itself takes nothing from it
// (its arguments, Qt's own options among them, never change it): only --help and --version
// are answered, without a display, and anything else is refused before a window opens.
#include <string>
#include <vector>

#include "language/Language.h"

struct CStartRequest {
    enum EAction { Run, PrintText, UsageError };
    EAction nAction = Run;
    std::string sText;  // what to print (UTF-8, ends with a line end): on stdout, or stderr for UsageError
    int nExitCode = 0;  // for PrintText and UsageError
};

// args: the arguments after the program's name, UTF-8 (ProgramArguments). language: the
// texts' language (the user's locale, as for quorin-cli's messages).
CStartRequest ParseStartCommandLine(const std::vector<std::string>& args, Language language);
