/*
 * Builds the text of each command together with the reply it expects, so that sending, checking
 * and failure messages can all work from one CRadioCommand. Setting commands get their names from
 * NameOf and end with a CR, while the loader's commands are fixed texts without one. The fixed
 * commands and the read list are built on first use and handed out by reference; writes and pages
 * are built anew for each call.
 */
#include "RadioCommands.h"

namespace {

// The name a value has in the radio's commands: read as NAME\r, written as NAME VALUE\r.
const char* NameOf(RadioField field) {
    // The bare name, without the CR or a value; None gives an empty text.
    switch (field) {
    // The n is sent literally; it does not stand for a slot number.
    case RadioField::CurrentChannel: return "cfg_ch_n";
    case RadioField::ProtocolType: return "cfg_prtl";
    case RadioField::PortBaudRate: return "cfg_sbau";
    case RadioField::LinkBaudRate: return "cfg_baud";
    case RadioField::FirmwareVersion: return "cfg_firm";
    case RadioField::HardwareVersion: return "cfg_hard";
    case RadioField::SerialNumber: return "cfg_sern";
    case RadioField::SubFirmwareVersion: return "SREV";
    case RadioField::Channel: return "cfg_ch_";  // the slot's number follows
    case RadioField::None: break;
    }
    return "";
}

// Channel 3 gives "cfg_ch_3"; for other fields the channel is ignored.
std::string NameOf(RadioField field, int channel) {
    return field == RadioField::Channel ? NameOf(field) + std::to_string(channel) : std::string(NameOf(field));
}

CRadioCommand ReadCommand(RadioField field, const char* expected, int channel = 0) {
    return {NameOf(field, channel) + "\r", expected, field, channel, RadioStepKind::ReadValue};
}

}  // namespace

const CRadioCommand& ConnectCommand() {
    static const CRadioCommand command{"control\r", "into config", RadioField::None, 0, RadioStepKind::Mode};
    return command;
}

const CRadioCommand& DisconnectCommand() {
    static const CRadioCommand command{"exitcnt\r", "exit config", RadioField::None, 0, RadioStepKind::Mode};
    return command;
}

const std::vector<CRadioCommand>& ReadCommands() {
    // Built once, at the first call; later calls return the same list, so references to its
    // entries stay valid.
    static const std::vector<CRadioCommand> commands = [] {
        // The expected texts of the list values say what the reply must name; the texts are
        // taken as they come; a channel's reply repeats its number before the frequency.
        std::vector<CRadioCommand> list{
            ReadCommand(RadioField::CurrentChannel, "current channel 1 to 8"),
            ReadCommand(RadioField::ProtocolType, "a protocol name"),
            ReadCommand(RadioField::PortBaudRate, "a port rate"),
            ReadCommand(RadioField::LinkBaudRate, "a link rate"),
            ReadCommand(RadioField::FirmwareVersion, ""),
            ReadCommand(RadioField::HardwareVersion, ""),
            ReadCommand(RadioField::SerialNumber, ""),
            ReadCommand(RadioField::SubFirmwareVersion, ""),
        };
        for (int d = 1; d <= 8; ++d) {
            list.push_back(ReadCommand(RadioField::Channel, "", d));
            // Slot 3 expects "3 ": the digit with the blank that separates it from the frequency.
            list.back().sExpected = std::to_string(d) + " ";
        }
        return list;
    }();
    return commands;
}

const CRadioCommand& ReadCommandOf(RadioField field) {
    // The first match wins, which is slot 1 for Channel. A field without a read command, such as
    // None, gets the first entry, the current channel.
    for (const CRadioCommand& command : ReadCommands()) {
        if (command.field == field) return command;
    }
    return ReadCommands().front();
}

CRadioCommand WriteCommand(RadioField field, int channel, const std::string& value) {
    // A blank joins name and value: channel 2 with value V becomes "cfg_ch_2 V\r". The value goes
    // in as given, without a check here.
    return {NameOf(field, channel) + " " + value + "\r", "OK", field, channel, RadioStepKind::WriteValue};
}

const CRadioCommand& LoaderStartCommand() {
    static const CRadioCommand command{"boot_start", "boot start", RadioField::None, 0, RadioStepKind::LoaderStart};
    return command;
}

const CRadioCommand& PageRequestCommand() {
    static const CRadioCommand command{"write page", "get page", RadioField::None, 0, RadioStepKind::PageRequest};
    return command;
}

CRadioCommand PageCommand(int page) {
    return {"<page " + std::to_string(page) + ">", "write OK", RadioField::None, 0, RadioStepKind::Page};
}

const CRadioCommand& FinishCommand() {
    // The empty expected text goes with a step that gets no answer.
    static const CRadioCommand command{"ISP finish", "", RadioField::None, 0, RadioStepKind::Finish};
    return command;
}
