// Write: checks the values, then sends them one acknowledged command at a time.
#include "RadioLink.h"
#include "parameters/TextCodec.h"

namespace {

// Empty text fails here, although CheckWriteValues lets an empty channel through if
// IsValidChannelText and IsSendableText accept it.
bool IsFilled(const std::string& text) { return !text.empty() && IsSendableText(text); }

// Valid indexes run from 0 to count - 1: with 5 entries, 4 passes, while 5 and the -1 of an empty
// selection fail.
bool HasEntry(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

// Both the size check and the sending build their commands here, so what was measured is what goes
// out. The order is fixed: channels, numeric fields, then the optional texts.
std::vector<CRadioCommand> BuildCommands(const RadioParameters& p, const CWriteOptions& options) {
    std::vector<CRadioCommand> commands;
    // The radio takes texts in the tool's narrow code page.
    for (int i = 1; i <= kRadioChannels; ++i) {
        // Channel is indexed from 1, so element 0 is never sent.
        commands.push_back(WriteCommand(RadioField::Channel, i, Utf8ToGbk(p.Channel[static_cast<size_t>(i)])));
    }
    // Fields that belong to no channel carry channel 0, and their value goes out as decimal text.
    auto number = [&commands](RadioField field, int value) {
        commands.push_back(WriteCommand(field, 0, std::to_string(value)));
    };
    // A list without a selection has nothing to send.
    if (p.CurrentChannel >= 0) number(RadioField::CurrentChannel, p.CurrentChannel + 1);
    // Selections count from 0 but the command's numbers from 1: the first entry is sent as "1".
    if (p.PortBaudRate >= 0) number(RadioField::PortBaudRate, p.PortBaudRate + 1);
    // "UNKNOW" names no rate: the radio keeps its own.
    if (HasEntry(p.LinkBaudRate, p.LinkRateEntries.size()) && LinkRateText(p) != kUnknownLinkRate) {
        // The number comes from the entry's text, not from its position plus one as for the other
        // lists.
        number(RadioField::LinkBaudRate, LinkRateCode(LinkRateText(p)));
    }
    if (p.ProtocolType >= 0) number(RadioField::ProtocolType, p.ProtocolType + 1);
    if (options.bSendSerialNumber) {
        commands.push_back(WriteCommand(RadioField::SerialNumber, 0, Utf8ToGbk(p.SerialNumber)));
    }
    if (options.bSendHardwareVersion) {
        commands.push_back(WriteCommand(RadioField::HardwareVersion, 0, Utf8ToGbk(p.HardwareVersion)));
    }
    return commands;
}

}  // namespace

// Stops at the first bad value and leaves its field and channel in result; on success result is
// untouched.
bool CRadioLink::CheckWriteValues(const RadioParameters& p, const CWriteOptions& options, CRadioResult& result) {
    auto refuse = [&result](RadioFailure failure, RadioField field, int channel) {
        result.failure = failure;
        result.field = field;
        result.nChannel = channel;
        return false;
    };
    for (int i = 1; i <= kRadioChannels; ++i) {
        const std::string& text = p.Channel[static_cast<size_t>(i)];
        if (!IsValidChannelText(text) || !IsSendableText(text)) return refuse(RadioFailure::InvalidValue, RadioField::Channel, i);
    }
    if (!HasEntry(p.ProtocolType, ProtocolLinkRates().size())) {
        return refuse(RadioFailure::InvalidValue, RadioField::ProtocolType, 0);
    }
    if (!HasEntry(p.CurrentChannel, kRadioChannels)) {
        return refuse(RadioFailure::InvalidValue, RadioField::CurrentChannel, 0);
    }
    if (!HasEntry(p.PortBaudRate, PortRateEntries().size())) {
        return refuse(RadioFailure::InvalidValue, RadioField::PortBaudRate, 0);
    }
    // Asks only for a filled text; BuildCommands decides later whether that text names a rate to
    // send.
    if (!IsFilled(LinkRateText(p))) return refuse(RadioFailure::InvalidValue, RadioField::LinkBaudRate, 0);
    if (options.bSendSerialNumber && !IsFilled(p.SerialNumber)) {
        return refuse(RadioFailure::InvalidValue, RadioField::SerialNumber, 0);
    }
    if (options.bSendHardwareVersion && !IsFilled(p.HardwareVersion)) {
        return refuse(RadioFailure::InvalidValue, RadioField::HardwareVersion, 0);
    }
    // A command cut short at the send buffer's end would leave the radio holding half a
    // command without its CR: refuse it before anything is sent.
    for (const CRadioCommand& command : BuildCommands(p, options)) {
        // The size is that of the finished command, after the code page conversion. Exactly
        // kSendBufferSize bytes still pass, the same limit CSerialPort::Write applies.
        if (command.sText.size() > CSerialPort::kSendBufferSize) {
            return refuse(RadioFailure::CommandTooLong, command.field, command.nChannel);
        }
    }
    return true;
}

std::vector<std::string> CRadioLink::WriteCommands(const RadioParameters& p, const CWriteOptions& options) {
    std::vector<std::string> bytes;
    // The texts can be moved out because the vector is a temporary that nothing reads afterwards.
    for (CRadioCommand& command : BuildCommands(p, options)) bytes.push_back(std::move(command.sText));
    return bytes;
}

CRadioResult CRadioLink::Write(const CPortChoice& port, const RadioParameters& p, const CWriteOptions& options) {
    CRadioResult result;
    // Stored before the check, so that a refused write also reports its port.
    result.port = port;
    if (!CheckWriteValues(p, options, result)) {
        Note("write refused before sending");
        return result;
    }
    bool ok = OpenPort(port, result);
    // A failed open leaves this loop before the first command, and a failed step ends it there.
    // Commands already sent are not taken back, and Finish runs either way.
    for (const CRadioCommand& command : BuildCommands(p, options)) {
        if (!ok) break;
        ok = Step(result, command);
        if (!ok) {
            result.field = command.field;
            result.nChannel = command.nChannel;
        }
    }
    Finish(result, ok, "write");
    return result;
}
