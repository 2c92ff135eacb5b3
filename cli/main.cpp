// quorin-cli: the radio's operations from the command line, on the same core as the window.
#include <csignal>
#include <string>
#include <vector>

#include "CliConsole.h"
#include "CliExit.h"
#include "CliOptions.h"
#include "CliRun.h"
#include "CliTexts.h"
#include "parameters/UserLanguage.h"

int main(int argc, char** argv) {
    CConsole::KeepStandardSlots();
#ifdef SIGPIPE
    // A reader that went away (| head, | grep -q) is an output error, reported and ended
    // between two commands; the signal would end the program in the middle of a write.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string lang = FindLangOption(args);
    const CCliTexts texts(lang.empty() ? LocaleLanguage() : lang == "zh" ? Language::Chinese : Language::English);
    CConsole console(texts);

    CCliOptions options;
    std::string error;
    if (!ParseCliOptions(args, texts, options, error)) {
        console.Complain(error + "\n" + texts.Tr("用法见 quorin-cli --help", "see quorin-cli --help"));
        return kExitUsage;
    }
    if (options.bHelp) {
        console.Write(texts.Help());
        return console.Exit(kExitOk);
    }
    if (options.bVersion) {
        console.Write("quorin-cli " QUORIN_VERSION "\n");
        return console.Exit(kExitOk);
    }
    if (options.command == CliCommand::Ports) return console.Exit(RunPortsCommand(options, texts, console));
    return console.Exit(RunRadioCommand(options, texts, console));
}
