// quorin-cli: the radio's operations from the command line, on the same core as the window.
#include <csignal>
#include <string>
#include <vector>

#include "CliConsole.h"
#include "CliProgram.h"
#include "parameters/ProgramArguments.h"

int main(int argc, char** argv) {
    CConsole::KeepStandardSlots();
#ifdef SIGPIPE
    // A reader that went away (| head, | grep -q) is an output error, reported and ended
    // between two commands; the signal would end the program in the middle of a write.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    bool allText = true;
    const std::vector<std::string> args = ProgramArguments(argc, argv, &allText);
    return RunCommandLine(args, allText);
}
