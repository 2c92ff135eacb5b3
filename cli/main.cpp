// quorin-cli: the radio's operations from the command line, on the same core as the window.
#include <cstdio>
#include <string>
#include <vector>

#include "CliExit.h"
#include "CliOptions.h"
#include "CliRun.h"
#include "CliTexts.h"
#include "parameters/UserLanguage.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string lang = FindLangOption(args);
    const CCliTexts texts(lang.empty() ? IsChineseLocale() : lang == "zh");

    CCliOptions options;
    std::string error;
    if (!ParseCliOptions(args, texts, options, error)) {
        std::fprintf(stderr, "quorin-cli: %s\n%s\n", error.c_str(),
                     texts.Tr("用法见 quorin-cli --help", "see quorin-cli --help").c_str());
        return kExitUsage;
    }
    if (options.bHelp) {
        std::fputs(texts.Help().c_str(), stdout);
        return kExitOk;
    }
    if (options.bVersion) {
        std::printf("quorin-cli %s\n", QUORIN_VERSION);
        return kExitOk;
    }
    if (options.command == CliCommand::Ports) return RunPortsCommand(options, texts);
    return RunRadioCommand(options, texts);
}
