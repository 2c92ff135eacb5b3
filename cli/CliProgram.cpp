#include "CliProgram.h"

#include "CliConsole.h"
#include "CliOptions.h"
#include "CliRun.h"
#include "CliTexts.h"
#include "parameters/UserLanguage.h"

CliExit RunCommandLine(const std::vector<std::string>& args, bool bAllText) {
    const std::string lang = FindLangOption(args);
    Language language = LocaleLanguage();
    // A name --lang does not know is refused below, in English.
    if (!lang.empty() && !ParseLanguage(lang, language)) language = Language::English;
    const CCliTexts texts(language);
    CConsole console(texts);
    // As a value that is not UTF-8 is refused: nothing in it could be sent or named faithfully.
    if (!bAllText) {
        console.Complain(texts.Text(CliText::ArgumentNotText));
        return console.Exit(kExitBadInput);
    }

    CCliOptions options;
    std::string error;
    if (!ParseCliOptions(args, texts, options, error)) {
        console.Complain(error + "\n" + texts.Text(CliText::SeeHelp));
        return kExitUsage;
    }
    if (options.bHelp) {
        console.Write(texts.Text(CliText::Help));
        return console.Exit(kExitOk);
    }
    if (options.bVersion) {
        console.Write("quorin-cli " QUORIN_VERSION "\n");
        return console.Exit(kExitOk);
    }
    if (options.command == CliCommand::Ports) return console.Exit(RunPortsCommand(options, texts, console));
    return console.Exit(RunRadioCommand(options, texts, console));
}
