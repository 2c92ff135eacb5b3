// quorin-cli: the radio's operations from the command line, on the same core as the window.
#include <csignal>
#include <string>
#include <vector>

#include "CliConsole.h"
#include "CliExit.h"
#include "CliOptions.h"
#include "CliRun.h"
#include "CliTexts.h"
#include "parameters/ProgramArguments.h"
#include "parameters/UserLanguage.h"

int main(int argc, char** argv) {
    CConsole::KeepStandardSlots();
#ifdef SIGPIPE
    // A reader that went away (| head, | grep -q) is an output error, reported and ended
    // between two commands; the signal would end the program in the middle of a write.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    bool allText = true;
    const std::vector<std::string> args = ProgramArguments(argc, argv, &allText);
    const std::string lang = FindLangOption(args);
    const CCliTexts texts(lang.empty() ? LocaleLanguage() : lang == "zh" ? Language::Chinese : Language::English);
    CConsole console(texts);
    // As a value that is not UTF-8 is refused: nothing in it could be sent or named faithfully.
    if (!allText) {
        console.Complain(texts.Tr("参数中有不是文本的内容（不成对的 UTF-16 代理项）",
                                  "an argument is not text (an unpaired UTF-16 surrogate)"));
        return console.Exit(kExitBadInput);
    }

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
