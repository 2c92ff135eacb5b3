// Read: asks the radio for every value it reports, one command after the other.
#include <chrono>
#include <thread>

#include "RadioLink.h"
#include "parameters/TextCodec.h"

namespace {

// The protocol index a reply names, or -1. TRIMA and SOTH are the spellings that older
// radios use for TRIMMK3 and SOUTH.
int ProtocolOfReply(const std::string& reply) {
    auto has = [&reply](const std::string& text) { return reply.find(text) != std::string::npos; };
    if (has("TRIMTALK")) return 0;
    if (has("TRIMA")) return 3;
    if (has("SOTH")) return 4;
    const std::vector<std::string>& names = ProtocolNames();
    for (size_t p = 1; p < names.size(); ++p) {
        if (has(names[p])) return static_cast<int>(p);
    }
    return -1;
}

// The number a reply ends with ("current channel 12" -> 12); 0 when it ends in no digit.
int TrailingNumber(const std::string& reply) {
    size_t start = reply.size();
    while (start > 0 && reply[start - 1] >= '0' && reply[start - 1] <= '9') --start;
    return start == reply.size() ? 0 : LeadingInt(reply.substr(start));
}

// The record's text that a text step fills.
std::string* TextField(RadioParameters& p, RadioField field) {
    switch (field) {
    case RadioField::FirmwareVersion: return &p.FirmwareVersion;
    case RadioField::HardwareVersion: return &p.HardwareVersion;
    case RadioField::SerialNumber: return &p.SerialNumber;
    default: return &p.SubFirmwareVersion;
    }
}

// The reply's text: the radio speaks the tool's narrow code page.
std::string TextOf(const std::string& reply) { return GbkToUtf8(ReplyBody(reply)); }

}  // namespace

CRadioResult CRadioLink::Read(const CPortChoice& port, RadioParameters& p) {
    CRadioResult result;
    result.port = port;
    // ok: the steps so far allow the next one to be sent.
    bool ok = OpenPort(port, result);
    const bool opened = ok;
    bool rateRead = false;

    for (const CRadioCommand& command : ReadCommands()) {
        switch (command.field) {
        case RadioField::CurrentChannel:
            if (ok) {
                const bool complete = SendText(command.sText.c_str());
                const bool named = complete && ReplyContains("current channel");
                const int channel = named ? TrailingNumber(GetReply()) : 0;
                const bool known = channel >= 1 && channel <= kRadioChannels;
                if (known) p.CurrentChannel = channel - 1;
                Record(result, command, complete, known);
                // A channel the radio does not have selects nothing: as with an unknown
                // protocol, the selection stays, the step is named as failed and reading goes on.
                ok = named;
            }
            break;
        case RadioField::ProtocolType:
            if (ok) {
                const bool complete = SendText(command.sText.c_str());
                const int protocol = complete ? ProtocolOfReply(GetReply()) : -1;
                ok = protocol >= 0;
                Record(result, command, complete, ok);
                if (ok) SelectProtocol(p, protocol);
            }
            // A radio with a protocol the tool does not know still has its other values read.
            if (ReplyContains("KNOW")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                ok = true;
            }
            break;
        case RadioField::PortBaudRate:
            if (ok) {
                static const char* const kRates[] = {"9600", "19200", "38400", "57600", "115200"};
                const bool complete = SendText(command.sText.c_str());
                int k = -1;
                for (int i = 0; complete && i < 5 && k < 0; ++i) {
                    if (ReplyContains(kRates[i])) k = i;
                }
                // A reply that names none of the rates leaves the list without a selection.
                if (complete) p.PortBaudRate = k;
                ok = k >= 0;
                Record(result, command, complete, ok);
            }
            break;
        case RadioField::LinkBaudRate:
            if (ok) {
                const bool complete = SendText(command.sText.c_str());
                if (complete) {
                    rateRead = true;
                    // The highest rate named wins: a reply with 19200 also holds no smaller match.
                    std::string value;
                    for (const char* rate : {" 4800", " 9600", " 19200"}) {
                        if (ReplyContains(rate + 1)) value = rate;
                    }
                    ok = !value.empty();
                    // A rate read replaces an "UNKNOW" left by an earlier Read: the list is the
                    // protocol's again (a protocol read anew does this, the same protocol does not).
                    if (ok) p.LinkRateEntries = LinkRateEntriesOf(p.ProtocolType);
                    // The first of the first five entries whose text the value holds; the empty
                    // text of a list without entries always matches.
                    int sel = -1;
                    for (int pos = 0; pos < 5; ++pos) {
                        sel = ListSelection(pos, p.LinkRateEntries.size());
                        const std::string text =
                            sel >= 0 ? p.LinkRateEntries[static_cast<size_t>(sel)] : std::string();
                        if (value.find(text) != std::string::npos) break;
                    }
                    p.LinkBaudRate = sel;
                }
                Record(result, command, complete, complete && ok);
            }
            if (!rateRead) {
                p.LinkRateEntries = {kUnknownLinkRate};
                p.LinkBaudRate = ReplyContains(kUnknownLinkRate) ? 0 : -1;
                ok = true;
            }
            break;
        case RadioField::FirmwareVersion:
        case RadioField::HardwareVersion:
        case RadioField::SerialNumber:
        case RadioField::SubFirmwareVersion:
            if (ok) {
                ok = Step(result, command);
                if (ok) *TextField(p, command.field) = TextOf(GetReply());
            }
            if (command.field == RadioField::SerialNumber) {
                // The radio keeps 9 and 4 bytes in its narrow code page, and so does the .cfg side.
                p.SerialNumber = CutToGbkBytes(p.SerialNumber, 9);
                p.HardwareVersion = CutToGbkBytes(p.HardwareVersion, 4);
            }
            break;
        case RadioField::Channel:
            if (ok) {
                ok = Step(result, command);
                if (ok) {
                    const std::string reply = GetReply();
                    const std::string& pair = command.sExpected;
                    p.Channel[static_cast<size_t>(command.nChannel)] =
                        GbkToUtf8(reply.substr(reply.find(pair) + pair.size()));
                }
            }
            break;
        case RadioField::None:
            break;
        }
    }

    // A port that did not open is the reason, whatever the steps after it found.
    if (!opened) {
        result.failure = RadioFailure::PortNotOpened;
        result.sCommand.clear();
        result.kind = RadioStepKind::None;
        result.nStep = 0;
        result.sReply.clear();
    }
    Finish(result, ok, "read");
    return result;
}
