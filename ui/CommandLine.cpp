#include "ui/CommandLine.h"

#include <cstring>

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

bool IsHelp(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }

}  // namespace

CStartRequest ParseStartCommandLine(int argc, const char* const* argv, Language language) {
    CStartRequest request;
    if (argc < 2) return request;
    const bool bKnown = IsHelp(argv[1]) || std::strcmp(argv[1], "--version") == 0;
    if (argc == 2 && bKnown) {
        request.nAction = CStartRequest::PrintText;
        request.sText = IsHelp(argv[1]) ? Usage(language) : std::string("quorin-config ") + QUORIN_VERSION + "\n";
        return request;
    }
    // The first argument that is not one of them, escaped as the trace shows bytes, so that
    // an argument cannot drive the terminal.
    const std::string shown = CRadioTrace::Printable(argv[bKnown ? 2 : 1]);
    request.nAction = CStartRequest::UsageError;
    request.nExitCode = 64;
    request.sText = FormatText(Text(WindowText::UnknownArgument, language), shown.c_str());
    return request;
}
