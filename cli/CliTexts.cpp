/*
 * Picks catalogue texts for commands, values, failures, signals and summaries, and fills them in
 * for one language. The methods mostly map an enum value or a reason string to a CliText and pass
 * it to Text or Format, so the wording stays in the catalogue. The language is the only state and
 * no method changes it, so calls need no order. Port names and failure texts go through ShownText
 * before they enter a result line.
 */
#include "CliTexts.h"

#include <csignal>

#include "radio_link/FileFailureText.h"
#include "radio_link/RadioFailureText.h"
#include "radio_link/RadioTrace.h"

const char* CCliTexts::CommandName(CliCommand command) const {
    switch (command) {
    case CliCommand::Ports: return Text(CliText::CommandPorts);
    case CliCommand::Connect: return Text(CliText::CommandConnect);
    case CliCommand::Disconnect: return Text(CliText::CommandDisconnect);
    case CliCommand::Read: return Text(CliText::CommandRead);
    case CliCommand::Write: return Text(CliText::CommandWrite);
    case CliCommand::Upgrade: return Text(CliText::CommandUpgrade);
    case CliCommand::Detect: return Text(CliText::CommandDetect);
    // None gives an empty text, not null, because callers pass the result on to printf-style
    // formats.
    case CliCommand::None: break;
    }
    return "";
}

std::string CCliTexts::WriteFailure(EFileWriteFailure why) const { return FileWriteFailureReason(why, m_language); }

// The table is built on the first call and lives until the program ends, so the reference may be
// kept.
const std::vector<CCliTexts::CValueWords>& CCliTexts::ValueWords() {
    // In the order read and printed.
    static const std::vector<CValueWords> words = {
        {RadioField::Channel, CliText::CaptionChannel, JsonForm::Decimal},
        {RadioField::ProtocolType, CliText::CaptionProtocolType, JsonForm::Text},
        {RadioField::CurrentChannel, CliText::CaptionCurrentChannel, JsonForm::Integer},
        {RadioField::PortBaudRate, CliText::CaptionPortBaudRate, JsonForm::Integer},
        {RadioField::LinkBaudRate, CliText::CaptionLinkBaudRate, JsonForm::Integer},
        {RadioField::SerialNumber, CliText::CaptionSerialNumber, JsonForm::Text},
        {RadioField::HardwareVersion, CliText::CaptionHardware, JsonForm::Text},
        {RadioField::FirmwareVersion, CliText::CaptionFirmware, JsonForm::Text},
        {RadioField::SubFirmwareVersion, CliText::CaptionSubFirmware, JsonForm::Text},
    };
    return words;
}

// The filter runs over the finished text, so it also reaches names that were put inside it.
// CliKeyOf is passed along so that values can be named by their --set keys.
std::string CCliTexts::Failure(const CRadioResult& result) const {
    // A port or device name as given may hold bytes a terminal would obey.
    return ShownText(RadioFailureText(result, m_language, FailureReader::CommandLine, &CliKeyOf));
}

std::string CCliTexts::SignalName(int signal) const {
    switch (signal) {
    case SIGINT: return "Ctrl+C";
    case SIGTERM: return "SIGTERM";
#ifdef SIGHUP
    // The Windows C runtime does not define SIGHUP, so the case exists only where the macro does.
    case SIGHUP: return "SIGHUP";
#endif
    default: break;
    }
    return Format(CliText::SignalNumber, signal);
}

// The tests run from the special cases down, and their order matters. An upgrade has one text
// whatever was sent, and a write that is still reading ignores sent. For a write past its reading,
// 3 of 12 commands sent gives StoppedWriteHalf, while 0 sent falls through to StoppedBeforeWrite.
std::string CCliTexts::Stopped(CliCommand command, int signal, const CRadioResult& r, bool reading, size_t sent,
                               size_t total) const {
    const std::string by =
        signal == 0 ? std::string(Text(CliText::StoppedOutputLost)) : Format(CliText::StoppedBySignal, SignalName(signal).c_str());
    if (command == CliCommand::Upgrade) return Format(CliText::StoppedUpgrade, by.c_str());
    if (command == CliCommand::Write && reading) return Format(CliText::StoppedWriteReading, by.c_str());
    if (command == CliCommand::Write && sent > 0) return Format(CliText::StoppedWriteHalf, by.c_str(), sent, total);
    // The raw command can end in a carriage return; Printable makes it visible as \r instead of
    // letting it move the cursor.
    const std::string before = CRadioTrace::Printable(r.sCommand);
    return Format(command == CliCommand::Write ? CliText::StoppedBeforeWrite : CliText::StoppedBefore, by.c_str(),
                  before.c_str(), CommandName(command));
}

std::string CCliTexts::ResultLine(const CPortChoice& port, CliCommand command, const CRadioResult& result) const {
    const std::string name = ShownText(port.Name());
    if (result.bOk) return Format(CliText::ResultSucceeded, name.c_str(), CommandName(command));
    // Failure has already filtered its text, so only the port's name needed ShownText here.
    return Format(CliText::ResultFailed, name.c_str(), CommandName(command), Failure(result).c_str());
}

std::string CCliTexts::ReasonWords(const std::string& reason) const {
    static const struct {
        const char* pszReason;
        CliText words;
    } words[] = {
        {"port-not-opened", CliText::ReasonPortNotOpened},
        {"no-reply", CliText::ReasonNoReply},
        {"unexpected-reply", CliText::ReasonUnexpectedReply},
        {"invalid-value", CliText::ReasonInvalidValue},
        {"file-unreadable", CliText::ReasonFileUnreadable},
        {"file-too-short", CliText::ReasonFileTooShort},
        {"file-not-whole-pages", CliText::ReasonFileNotWholePages},
        {"stopped", CliText::ReasonStopped},
        {"file-not-written", CliText::ReasonFileNotWritten},
        {"read-back-failed", CliText::ReasonReadBackFailed},
        {"verify-differs", CliText::ReasonVerifyDiffers},
    };
    // The match is exact, so the table must spell each reason just as the caller passes it.
    for (const auto& w : words) {
        if (reason == w.pszReason) return Text(w.words);
    }
    // An unlisted reason comes back unchanged, so it is still shown, if only by its JSON name.
    return reason;
}

std::string CCliTexts::SummaryLine(CliCommand command, size_t succeeded, size_t ports) const {
    const char* done = "";
    switch (command) {
    case CliCommand::Connect: done = Text(CliText::SummaryConnected); break;
    case CliCommand::Disconnect: done = Text(CliText::SummaryDisconnected); break;
    case CliCommand::Read: done = Text(CliText::SummaryRead); break;
    case CliCommand::Write: done = Text(CliText::SummaryWritten); break;
    case CliCommand::Upgrade: done = Text(CliText::SummaryUpgraded); break;
    case CliCommand::Ports:
    case CliCommand::Detect:
    case CliCommand::None: break;
    }
    // The format takes its numbers by position, and languages differ in which comes first. With 3
    // of 4 ports done, a total-first text is given 4 then 3, any other 3 then 4.
    const bool totalFirst = LayoutOf(CliText::Summary, m_language).bTotalFirst;
    return Format(CliText::Summary, totalFirst ? ports : succeeded, totalFirst ? succeeded : ports, done);
}
