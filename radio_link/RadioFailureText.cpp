#include "RadioFailureText.h"

#include "FirmwareImage.h"
#include "RadioCommands.h"
#include "RadioTrace.h"
#include "SerialOpenErrorText.h"
#include "parameters/CoreTexts.h"
#include "parameters/TextCodec.h"
#include "parameters/ValueRuleText.h"

namespace {

// The longest part of a reply that the window's tooltip quotes, in bytes.
constexpr size_t kMaxQuoted = 48;

// A command or reply as the window quotes it: the radio's code page as UTF-8, line ends and
// other control bytes as blanks, without the CR that ends a command, cut at a character.
std::string Quoted(const std::string& bytes) {
    // Converted first, so that the tests and the length limit below work on UTF-8 bytes.
    std::string text = GbkToUtf8(bytes);
    while (!text.empty() && text.back() == '\r') text.pop_back();
    // The cast matters where char is signed: without it every byte of a Chinese character would be
    // negative, pass the test for below 0x20 and turn into a blank.
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    if (text.size() > kMaxQuoted) {
        // text[cut] is the first byte dropped. While it is a continuation byte (10xxxxxx) the cut
        // moves back to the start of that character. With one ASCII letter followed by three-byte
        // characters, byte 48 is the last of the character starting at 46, so 46 bytes are kept
        // and "..." follows.
        size_t cut = kMaxQuoted;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut) + "...";
    }
    return "\"" + text + "\"";
}

// A settings command that got no reply while none of the operation's commands was answered:
// the radio may be outside its configuration mode, where it answers no setting.
bool MayBeOutsideConfigMode(const CRadioResult& r) {
    // Only silence points to the wrong mode; a wrong reply shows that something answered.
    if (r.failure != RadioFailure::NoReply) return false;
    if (r.kind != RadioStepKind::ReadValue && r.kind != RadioStepKind::WriteValue) return false;
    // A single completed reply in this operation rules the mode out, and the advice is then left
    // to the rate and cable.
    for (const CRadioStep& step : r.steps) {
        if (step.bComplete) return false;
    }
    return true;
}

// These steps talk to the loader, so the window's texts for them leave out the port's name and the
// advice to check the current rate.
bool IsUpload(RadioStepKind kind) {
    return kind == RadioStepKind::LoaderStart || kind == RadioStepKind::PageRequest || kind == RadioStepKind::Page ||
           kind == RadioStepKind::Finish;
}

class CReason {
public:
    CReason(const CRadioResult& result, Language language, const FieldNamer& fieldName)
        : r(result), m_language(language), m_fieldName(fieldName) {}

    // A text of the core's catalogue, filled in with its values.
    template <class... Values>
    std::string Say(CoreText message, const Values&... values) const {
        return TextWith(message, m_language, values...);
    }

    // What the failed step's reply had to hold, in words where it was not a fixed text.
    std::string Expected() const {
        CoreText words;
        return r.kind == RadioStepKind::ReadValue && ExpectedWords(r.field, words) ? Say(words) : r.sExpected;
    }

    // What a rule asks of the value named.
    std::string Rule() const { return ValueFaultText(r.valueFault, r.field, m_language); }

    // A Read names the first value it did not read: the screen shows it from before. A reply
    // the radio gave but the value's rule refused is quoted with the rule.
    std::string WithValueNotRead(const std::string& reason, bool window) const {
        if (r.kind != RadioStepKind::ReadValue || r.field == RadioField::None) return reason;
        if (r.failure != RadioFailure::NoReply && r.failure != RadioFailure::UnexpectedReply) return reason;
        // A radio that answered nothing is not read at all; the reason says what to check.
        if (MayBeOutsideConfigMode(r)) return reason;
        const std::string name = m_fieldName(r.field, r.nChannel);
        if (r.valueFault == ValueFault::None || r.valueFault == ValueFault::NotInReply) {
            return Say(CoreText::ValueNotRead, name, reason);
        }
        const std::string command = window ? Quoted(r.sCommand) : CRadioTrace::Printable(r.sCommand);
        // Appended rather than prefixed: GCC 12 at -O3 warns wrongly of a literal before a string.
        std::string reply = "\"";
        reply += CRadioTrace::Printable(r.sReply);
        reply += "\"";
        if (window) reply = Quoted(r.sReply);
        return Say(CoreText::ValueNotRead, name, Say(CoreText::ReplyRefusedByRule, command, reply, Rule()));
    }

    std::string ForWindow() const { return WithValueNotRead(WindowReason(), true); }
    std::string ForCommandLine() const { return WithValueNotRead(CommandLineReason(), false); }

private:
    // The window's tooltip: a sentence that says what to check in the window.
    std::string WindowReason() const {
        const CPortChoice& port = r.port;
        const std::string rate = std::to_string(port.nRate);
        const std::string command = Quoted(r.sCommand);
        const std::string reply = Quoted(r.sReply);
        const std::string page = std::to_string(r.nPage);
        const bool upload = IsUpload(r.kind);
        switch (r.failure) {
        case RadioFailure::None: break;
        case RadioFailure::PortNotOpened: {
            std::string reason = SerialOpenErrorText(r.openError, m_language);
            if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
            // Without a port number or a rate nothing was opened, and there is no device to name.
            if (port.nPort == 0 || port.nRate == 0) return reason;
            if (r.sDevice.empty()) return Say(CoreText::WindowPortNotOpened, port.Name(), reason);
            return Say(CoreText::WindowPortOnDevice, port.Name(), r.sDevice, reason);
        }
        case RadioFailure::NoReply:
            if (!upload) {
                const std::string mode =
                    MayBeOutsideConfigMode(r) ? Say(CoreText::WindowMaybeNotInConfigMode) : std::string();
                return Say(CoreText::WindowNoReply, port.Name(), command, mode, rate);
            }
            if (r.kind == RadioStepKind::LoaderStart) return Say(CoreText::WindowLoaderNoReply, command);
            return Say(CoreText::WindowPageLineLost, page, command);
        case RadioFailure::UnexpectedReply:
            if (!upload) return Say(CoreText::WindowUnexpectedReply, port.Name(), command, reply, rate);
            if (r.kind == RadioStepKind::Page) return Say(CoreText::WindowPageRefused, page, reply);
            return Say(CoreText::WindowLoaderAnswered, command, reply);
        case RadioFailure::InvalidValue: return Say(CoreText::WindowInvalidValue, m_fieldName(r.field, r.nChannel), Rule());
        case RadioFailure::FileUnreadable: return Say(CoreText::WindowFileUnreadable);
        case RadioFailure::FileTooShort: return Say(CoreText::WindowFileTooShort);
        case RadioFailure::FileNotWholePages:
            return Say(CoreText::WindowFileNotWholePages, std::to_string(r.nFileSize),
                       std::to_string(FirmwareStrayBytes(r.nFileSize)));
        case RadioFailure::Stopped: return Say(CoreText::WindowStopped);
        }
        return {};
    }

    // The command line's result line: the step by its number, the options to check.
    std::string CommandLineReason() const {
        const CPortChoice& port = r.port;
        const std::string command = CRadioTrace::Printable(r.sCommand);
        // Appended rather than prefixed: GCC 12 at -O3 warns wrongly of a literal before a string.
        std::string reply = "\"";
        reply += CRadioTrace::Printable(r.sReply);
        reply += "\"";
        const std::string check = Say(CoreText::LineCheckRate, std::to_string(port.nRate));
        const std::string page = std::to_string(r.nPage);
        switch (r.failure) {
        case RadioFailure::PortNotOpened: {
            if (r.sDevice.empty()) return Say(CoreText::LinePortNotListed, port.Name());
            std::string why = SerialOpenErrorText(r.openError, m_language);
            if (r.openError == SerialOpenError::Missing) why += Say(CoreText::LineListThePorts);
            return Say(CoreText::LineCannotOpen, r.sDevice, why);
        }
        case RadioFailure::NoReply: {
            const std::string what = r.kind == RadioStepKind::Page ? Say(CoreText::LineNoReplyToPage, page)
                                                                   : Say(CoreText::LineNoReplyTo, command);
            std::string text = Say(CoreText::LineNoReplyStep, what, std::to_string(r.nStep), check);
            // The radio answers settings only in its configuration mode.
            if (MayBeOutsideConfigMode(r)) text += Say(CoreText::LineMaybeNotInConfigMode);
            return text;
        }
        case RadioFailure::UnexpectedReply:
            if (r.kind == RadioStepKind::Page) return Say(CoreText::LinePageRefused, page, reply);
            return Say(CoreText::LineUnexpectedReply, command, reply, Expected(), check);
        case RadioFailure::InvalidValue: return Say(CoreText::LineInvalidValue, m_fieldName(r.field, r.nChannel), Rule());
        case RadioFailure::FileUnreadable: return Say(CoreText::LineFileUnreadable);
        case RadioFailure::FileTooShort: return Say(CoreText::LineFileTooShort);
        case RadioFailure::FileNotWholePages:
            return Say(CoreText::LineFileNotWholePages, std::to_string(r.nFileSize),
                       std::to_string(FirmwareStrayBytes(r.nFileSize)));
        case RadioFailure::Stopped: return Say(CoreText::LineStopped);
        case RadioFailure::None: break;
        }
        return {};
    }

    const CRadioResult& r;
    Language m_language;
    const FieldNamer& m_fieldName;
};

}  // namespace

std::string RadioFailureText(const CRadioResult& result, Language language, FailureReader reader, const FieldNamer& fieldName) {
    if (result.bOk) return {};
    const CReason reason(result, language, fieldName);
    return reader == FailureReader::Window ? reason.ForWindow() : reason.ForCommandLine();
}
