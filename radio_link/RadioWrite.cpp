// Write: checks the values by their rules, then sends them one acknowledged command at a time.
#include "RadioLink.h"
#include "parameters/TextCodec.h"

namespace {

// Whether a Write sends the value at all: the SN and hardware only when unlocked.
bool IsSent(RadioField field, const CWriteOptions& options) {
    if (field == RadioField::SerialNumber) return options.bSendSerialNumber;
    if (field == RadioField::HardwareVersion) return options.bSendHardwareVersion;
    return true;
}

// Turns the slots of WrittenValues into commands in the same order. A value whose argument has
// bSend false is left out without an error, so there can be fewer commands than slots.
std::vector<CRadioCommand> BuildCommands(const RadioParameters& p, const CWriteOptions& options) {
    std::vector<CRadioCommand> commands;
    for (const CRadioLink::CValueSlot& slot : CRadioLink::WrittenValues(options)) {
        const CRadioArgument argument = RadioArgumentOf(p, slot.field, slot.nChannel);
        // The radio takes texts in the tool's narrow code page.
        if (argument.bSend) commands.push_back(WriteCommand(slot.field, slot.nChannel, Utf8ToGbk(argument.sText)));
    }
    return commands;
}

}  // namespace

// Channel becomes one slot for each number from 1 to kRadioChannels, at its place in WriteOrder;
// every other value gets one slot with nChannel 0.
std::vector<CRadioLink::CValueSlot> CRadioLink::WrittenValues(const CWriteOptions& options) {
    std::vector<CValueSlot> slots;
    for (RadioField field : WriteOrder()) {
        if (!IsSent(field, options)) continue;
        if (field != RadioField::Channel) {
            slots.push_back({field, 0});
            continue;
        }
        for (int i = 1; i <= kRadioChannels; ++i) slots.push_back({field, i});
    }
    return slots;
}

// Stops at the first fault and reports only that one; when all values pass, result is left
// untouched.
bool CRadioLink::CheckWriteValues(const RadioParameters& p, const CWriteOptions& options, CRadioResult& result) {
    // The channels first, then the lists and texts in the order the window has always named
    // an empty one in.
    static const RadioField kCheckOrder[] = {RadioField::Channel,      RadioField::ProtocolType,
                                             RadioField::CurrentChannel, RadioField::PortBaudRate,
                                             RadioField::LinkBaudRate, RadioField::SerialNumber,
                                             RadioField::HardwareVersion};
    for (RadioField field : kCheckOrder) {
        if (!IsSent(field, options)) continue;
        const int last = field == RadioField::Channel ? kRadioChannels : 0;
        // Channel runs from 1 to kRadioChannels; any other field has last = 0 and starts at 0, so
        // the body runs once with channel 0.
        for (int channel = field == RadioField::Channel ? 1 : 0; channel <= last; ++channel) {
            const CRadioArgument argument = RadioArgumentOf(p, field, channel);
            if (argument.fault == ValueFault::None) continue;
            result.failure = RadioFailure::InvalidValue;
            result.field = field;
            result.nChannel = channel;
            result.valueFault = argument.fault;
            return false;
        }
    }
    return true;
}

std::vector<std::string> CRadioLink::WriteCommands(const RadioParameters& p, const CWriteOptions& options) {
    std::vector<std::string> bytes;
    for (CRadioCommand& command : BuildCommands(p, options)) bytes.push_back(std::move(command.sText));
    return bytes;
}

CRadioResult CRadioLink::Write(const CPortChoice& port, const RadioParameters& p, const CWriteOptions& options) {
    CRadioResult result;
    result.port = port;
    // A refusal returns before OpenPort and Finish, so nothing is sent and bOpenTried stays false.
    if (!CheckWriteValues(p, options, result)) {
        Note("write refused before sending");
        return result;
    }
    bool ok = OpenPort(port, result);
    for (const CRadioCommand& command : BuildCommands(p, options)) {
        // Covers both a port that did not open and a command that failed: nothing more is sent,
        // and Finish still runs below.
        if (!ok) break;
        ok = Step(result, command);
        if (!ok) {
            // Names the value that was not acknowledged. The commands before it were already
            // acknowledged and are not undone, so a failure at channel 3 leaves channels 1 and 2
            // sent.
            result.field = command.field;
            result.nChannel = command.nChannel;
        }
    }
    Finish(result, ok, "write");
    return result;
}
