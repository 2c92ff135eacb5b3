/*
 * Builds the commands the radio operations send, each bundled with its expected reply, field,
 * channel slot and step kind. Reads and writes take their names from one field-to-name mapping, so
 * both address a value alike, while the mode and loader commands are fixed texts. Commands without
 * parameters are built once, on first use, and handed out as references that stay valid; those
 * that depend on a value or page number are built per call and returned by value.
 */
#include "RadioCommands.h"

namespace {

// The radio's name for a value: read as NAME\r, set as NAME ARGUMENT\r; a channel's slot
// follows the name ("cfg_ch_3"). Null when no command carries the value (the powers).
const char* NameOf(RadioField field) {
    switch (field) {
    case RadioField::CurrentChannel: return "cfg_ch_n";
    case RadioField::ProtocolType: return "cfg_prtl";
    case RadioField::PortBaudRate: return "cfg_sbau";
    case RadioField::LinkBaudRate: return "cfg_baud";
    case RadioField::FirmwareVersion: return "cfg_firm";
    case RadioField::HardwareVersion: return "cfg_hard";
    case RadioField::SerialNumber: return "cfg_sern";
    case RadioField::SubFirmwareVersion: return "SREV";
    case RadioField::Channel: return "cfg_ch_";
    case RadioField::HighPower:
    case RadioField::LowPower:
    case RadioField::None: break;
    }
    return nullptr;
}

std::string RadioNameOf(RadioField field, int channel) {
    const char* name = NameOf(field);
    // An unnamed field gives an empty name, which ReadCommand would turn into a bare "\r";
    // ReadCommands skips such fields before it gets there.
    if (name == nullptr) return {};
    // Only Channel uses the slot: "cfg_ch_" with 3 gives "cfg_ch_3", while CurrentChannel stays
    // "cfg_ch_n" whatever channel is passed.
    return field == RadioField::Channel ? name + std::to_string(channel) : std::string(name);
}

CRadioCommand ReadCommand(RadioField field, const std::string& expected, int channel = 0) {
    return {RadioNameOf(field, channel) + "\r", expected, field, channel, RadioStepKind::ReadValue};
}

// What a read step wants, for the failure texts; a channel's reply repeats its number before
// the frequency.
std::string ExpectedOf(RadioField field, int channel) {
    // The trailing blank ends the number, so the text for slot 1 is "1 ".
    if (field == RadioField::Channel) return std::to_string(channel) + " ";
    CoreText words;
    // Always English, whatever language the reader uses; failure texts look the words up again
    // through ExpectedWords to translate them. Fields without such words get an empty string.
    return ExpectedWords(field, words) ? Text(words, Language::English) : std::string();
}

}  // namespace

bool ExpectedWords(RadioField field, CoreText& words) {
    switch (field) {
    case RadioField::CurrentChannel: words = CoreText::ExpectCurrentChannel; return true;
    case RadioField::ProtocolType: words = CoreText::ExpectProtocol; return true;
    case RadioField::PortBaudRate: words = CoreText::ExpectPortRate; return true;
    case RadioField::LinkBaudRate: words = CoreText::ExpectLinkRate; return true;
    default: return false;
    }
}

const CRadioCommand& ConnectCommand() {
    static const CRadioCommand command{"control\r", "into config", RadioField::None, 0, RadioStepKind::Mode};
    return command;
}

const CRadioCommand& DisconnectCommand() {
    static const CRadioCommand command{"exitcnt\r", "exit config", RadioField::None, 0, RadioStepKind::Mode};
    return command;
}

const std::vector<CRadioCommand>& ReadCommands() {
    static const std::vector<CRadioCommand> commands = [] {
        std::vector<CRadioCommand> list;
        for (const CRadioValue& value : RadioValues()) {
            // The powers are radio values without a command of their own, so they add no step.
            if (NameOf(value.field) == nullptr) continue;
            if (value.field != RadioField::Channel) {
                list.push_back(ReadCommand(value.field, ExpectedOf(value.field, 0)));
                continue;
            }
            // Slots count from 1, as in the radio's names, so the one Channel entry becomes
            // kRadioChannels separate commands.
            for (int d = 1; d <= kRadioChannels; ++d) list.push_back(ReadCommand(value.field, ExpectedOf(value.field, d), d));
        }
        return list;
    }();
    return commands;
}

const CRadioCommand& ReadCommandOf(RadioField field) {
    for (const CRadioCommand& command : ReadCommands()) {
        if (command.field == field) return command;
    }
    // A field without a read command, such as HighPower, falls back to the first command of the
    // list, so the returned reference always refers to a real entry.
    return ReadCommands().front();
}

CRadioCommand WriteCommand(RadioField field, int channel, const std::string& value) {
    // The value goes in unchanged and unchecked, so it must already be valid and encoded for the
    // radio. Channel 3 with value V gives "cfg_ch_3 V\r".
    return {RadioNameOf(field, channel) + " " + value + "\r", "OK", field, channel, RadioStepKind::WriteValue};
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
    // The text only names the step in records and traces; the packet's bytes are handed to Step
    // separately.
    return {"<page " + std::to_string(page) + ">", "write OK", RadioField::None, 0, RadioStepKind::Page};
}

const CRadioCommand& FinishCommand() {
    static const CRadioCommand command{"ISP finish", "", RadioField::None, 0, RadioStepKind::Finish};
    return command;
}
