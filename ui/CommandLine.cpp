#include "ui/CommandLine.h"

#include "radio_link/RadioTrace.h"
#include "ui/WindowTexts.h"

namespace {

std::string Usage(Language language) {
    std::string text = Text(WindowText::Usage, language);
    text += Text(WindowText::UsageDisplay, language);
    text += '\n';
    text += Text(WindowText::UsageSettings, language);
    return text;
}

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

}  // namespace

CStartRequest ParseStartCommandLine(const std::vector<std::string>& args, Language language) {
    CStartRequest request;
    if (args.empty()) return request;
    const bool bKnown = IsHelp(args[0]) || args[0] == "--version";
    if (args.size() == 1 && bKnown) {
        request.nAction = CStartRequest::PrintText;
        request.sText = IsHelp(args[0]) ? Usage(language) : std::string("quorin-config ") + QUORIN_VERSION + "\n";
        return request;
    }
    // The first argument that is not one of them, escaped as the trace shows bytes, so that
    // an argument cannot drive the terminal.
    const std::string shown = CRadioTrace::Printable(args[bKnown ? 1 : 0]);
    request.nAction = CStartRequest::UsageError;
    request.nExitCode = 64;
    request.sText = FormatText(Text(WindowText::UnknownArgument, language), shown.c_str());
    return request;
}
