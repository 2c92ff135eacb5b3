#include "RadioValues.h"

#include <cstdio>

#include "TextCodec.h"

namespace {

// Frequencies in units of 10 Hz (the fifth decimal of a MHz), so that the range and the form
// are exact.
constexpr long kUnitsPerMhz = 100000;
constexpr long kMinUnits = 410 * kUnitsPerMhz;
constexpr long kMaxUnits = 470 * kUnitsPerMhz;
constexpr size_t kMostDecimals = 5;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool Contains(const std::string& reply, const std::string& text) { return reply.find(text) != std::string::npos; }

// The reply's text: without the CR that starts it, from the radio's code page.
std::string ReplyText(const std::string& reply) {
    return GbkToUtf8(!reply.empty() && reply.front() == '\r' ? reply.substr(1) : reply);
}

// The number a reply ends with ("current channel 12" -> 12); 0 when it ends in no digit.
int TrailingNumber(const std::string& reply) {
    size_t start = reply.size();
    while (start > 0 && IsDigit(reply[start - 1])) --start;
    return start == reply.size() ? 0 : LeadingInt(reply.substr(start));
}

const std::vector<std::string>& ProtocolValues(const RadioParameters&) { return ProtocolNames(); }
const std::vector<std::string>& PortRateValues(const RadioParameters&) { return PortRates(); }
const std::vector<std::string>& LinkRateValues(const RadioParameters& p) { return p.LinkRates; }
const std::vector<std::string>& HighPowerValues(const RadioParameters&) { return HighPowers(); }
const std::vector<std::string>& LowPowerValues(const RadioParameters&) { return LowPowers(); }
const std::vector<std::string>& CurrentChannelValues(const RadioParameters&) {
    static const std::vector<std::string> channels = [] {
        std::vector<std::string> list;
        for (int d = 1; d <= kRadioChannels; ++d) list.push_back(std::to_string(d));
        return list;
    }();
    return channels;
}

// The radio counts its lists from 1; the link rate it takes as a code of its own.
int IndexPlusOne(const RadioParameters&, int index) { return index + 1; }
int LinkRateNumber(const RadioParameters& p, int index) { return LinkRateCode(p.LinkRates[static_cast<size_t>(index)]); }

ValueFault TakeCurrentChannel(const std::string& reply, int, RadioParameters& p) {
    if (!Contains(reply, "current channel")) return ValueFault::NotInReply;
    const int channel = TrailingNumber(reply);
    // A channel the radio does not have leaves the list with no entry, so that no channel from
    // before is taken for this radio's.
    p.CurrentChannel = channel >= 1 && channel <= kRadioChannels ? channel - 1 : -1;
    return p.CurrentChannel >= 0 ? ValueFault::None : ValueFault::NotInReply;
}

// TRIMA and SOTH are the spellings that older radios use for TRIMMK3 and SOUTH.
ValueFault TakeProtocol(const std::string& reply, int, RadioParameters& p) {
    int protocol = -1;
    if (Contains(reply, "TRIMTALK")) {
        protocol = 0;
    } else if (Contains(reply, "TRIMA")) {
        protocol = 3;
    } else if (Contains(reply, "SOTH")) {
        protocol = 4;
    } else {
        const std::vector<std::string>& names = ProtocolNames();
        for (size_t i = 1; i < names.size() && protocol < 0; ++i) {
            if (Contains(reply, names[i])) protocol = static_cast<int>(i);
        }
    }
    if (protocol < 0) return ValueFault::NotInReply;
    // Named by the radio, it is the radio's, also when it is the one shown already.
    p.bProtocolUnknown = false;
    SelectProtocol(p, protocol);
    return ValueFault::None;
}

// The first rate of the table that the reply holds; a reply with none leaves no selection.
ValueFault TakePortRate(const std::string& reply, int, RadioParameters& p) {
    p.PortBaudRate = -1;
    const std::vector<std::string>& rates = PortRates();
    for (size_t i = 0; i < rates.size() && p.PortBaudRate < 0; ++i) {
        if (Contains(reply, rates[i])) p.PortBaudRate = static_cast<int>(i);
    }
    return p.PortBaudRate >= 0 ? ValueFault::None : ValueFault::NotInReply;
}

ValueFault TakeLinkRate(const std::string& reply, int, RadioParameters& p) {
    // The highest rate named wins: a reply with 19200 also holds no smaller match.
    std::string value;
    for (const std::string& rate : DefaultLinkRates()) {
        if (Contains(reply, rate)) value = " " + rate;
    }
    // A rate read replaces an "UNKNOW" left by an earlier Read: the list is the protocol's
    // again (a protocol read anew does this, the same protocol does not).
    if (!value.empty()) p.LinkRates = LinkRatesOf(p.ProtocolType);
    // The first of the first five entries whose text (with the blank a list entry starts
    // with) the value holds; the empty text of a list without entries always matches.
    int sel = -1;
    for (int pos = 0; pos < 5; ++pos) {
        sel = ListSelection(pos, p.LinkRates.size());
        const std::string text = sel >= 0 ? " " + p.LinkRates[static_cast<size_t>(sel)] : std::string();
        if (value.find(text) != std::string::npos) break;
    }
    p.LinkBaudRate = sel;
    return value.empty() ? ValueFault::NotInReply : ValueFault::None;
}

// A text as the radio holds it: the reply's text, cut to what the radio keeps (an older
// radio may answer more). A text the radio could not be sent back fails its step.
ValueFault TakeText(const std::string& reply, RadioField field, RadioParameters& p) {
    const CRadioValue& value = RadioValueOf(field);
    const std::string text = value.nMaxBytes > 0 ? CutToGbkBytes(ReplyText(reply), value.nMaxBytes) : ReplyText(reply);
    const ValueFault fault = CheckRadioText(text, value.nMaxBytes);
    // "ACK" ends a reply, so a read-only text that holds it is still what the radio said.
    if (fault != ValueFault::None && !(fault == ValueFault::HoldsAck && !value.bWritten)) return fault;
    p.*value.psText = text;
    return ValueFault::None;
}

ValueFault TakeFirmware(const std::string& reply, int, RadioParameters& p) { return TakeText(reply, RadioField::FirmwareVersion, p); }
ValueFault TakeHardware(const std::string& reply, int, RadioParameters& p) { return TakeText(reply, RadioField::HardwareVersion, p); }
ValueFault TakeSerial(const std::string& reply, int, RadioParameters& p) { return TakeText(reply, RadioField::SerialNumber, p); }
ValueFault TakeSubFirmware(const std::string& reply, int, RadioParameters& p) {
    return TakeText(reply, RadioField::SubFirmwareVersion, p);
}

// A channel's reply repeats its number and a blank before the frequency; the frequency is
// kept as the radio gave it once it passes the rule.
ValueFault TakeChannel(const std::string& reply, int channel, RadioParameters& p) {
    const std::string pair = std::to_string(channel) + " ";
    const size_t at = reply.find(pair);
    if (at == std::string::npos) return ValueFault::NotInReply;
    const std::string text = GbkToUtf8(reply.substr(at + pair.size()));
    const ValueFault fault = CheckFrequency(text);
    if (fault == ValueFault::None) p.Channel[static_cast<size_t>(channel)] = text;
    return fault;
}

}  // namespace

const std::vector<CRadioValue>& RadioValues() {
    using P = RadioParameters;
    static const std::vector<CRadioValue> table = {
        {RadioField::CurrentChannel, ValueKind::List, true, "CurrentChannel", "current-channel", 0,
         &P::CurrentChannel, nullptr, CurrentChannelValues, IndexPlusOne, TakeCurrentChannel},
        {RadioField::ProtocolType, ValueKind::List, true, "ProtocolType", "protocol", 0, &P::ProtocolType,
         nullptr, ProtocolValues, IndexPlusOne, TakeProtocol},
        {RadioField::PortBaudRate, ValueKind::List, true, "PortBaudRate", "port-rate", 0, &P::PortBaudRate,
         nullptr, PortRateValues, IndexPlusOne, TakePortRate},
        {RadioField::LinkBaudRate, ValueKind::List, true, "LinkBaudRate", "link-rate", 0, &P::LinkBaudRate,
         nullptr, LinkRateValues, LinkRateNumber, TakeLinkRate},
        {RadioField::FirmwareVersion, ValueKind::Text, false, nullptr, "firmware", 0, nullptr,
         &P::FirmwareVersion, nullptr, nullptr, TakeFirmware},
        {RadioField::HardwareVersion, ValueKind::Text, true, nullptr, "hardware", 4, nullptr,
         &P::HardwareVersion, nullptr, nullptr, TakeHardware},
        {RadioField::SerialNumber, ValueKind::Text, true, nullptr, "sn", 9, nullptr, &P::SerialNumber,
         nullptr, nullptr, TakeSerial},
        {RadioField::SubFirmwareVersion, ValueKind::Text, false, nullptr, "sub-firmware", 0, nullptr,
         &P::SubFirmwareVersion, nullptr, nullptr, TakeSubFirmware},
        {RadioField::Channel, ValueKind::Frequency, true, "Channel", "channel", 0, nullptr, nullptr, nullptr,
         nullptr, TakeChannel},
        {RadioField::HighPower, ValueKind::List, false, "HighPower", "high-power", 0, &P::HighPower, nullptr,
         HighPowerValues, nullptr, nullptr},
        {RadioField::LowPower, ValueKind::List, false, "LowPower", "low-power", 0, &P::LowPower, nullptr,
         LowPowerValues, nullptr, nullptr},
    };
    return table;
}

const CRadioValue& RadioValueOf(RadioField field) {
    for (const CRadioValue& value : RadioValues()) {
        if (value.field == field) return value;
    }
    return RadioValues().front();
}

const std::vector<RadioField>& WriteOrder() {
    static const std::vector<RadioField> order = {RadioField::Channel,      RadioField::CurrentChannel,
                                                  RadioField::PortBaudRate, RadioField::LinkBaudRate,
                                                  RadioField::ProtocolType, RadioField::SerialNumber,
                                                  RadioField::HardwareVersion};
    return order;
}

const std::vector<RadioField>& ConfigOrder() {
    static const std::vector<RadioField> order = {RadioField::Channel,      RadioField::ProtocolType,
                                                  RadioField::CurrentChannel, RadioField::PortBaudRate,
                                                  RadioField::LinkBaudRate, RadioField::HighPower,
                                                  RadioField::LowPower};
    return order;
}

namespace {

std::string WithSlot(const char* name, RadioField field, int channel) {
    if (name == nullptr) return {};
    return field == RadioField::Channel ? name + std::to_string(channel) : std::string(name);
}

}  // namespace

std::string ConfigKeyOf(RadioField field, int channel) { return WithSlot(RadioValueOf(field).pszConfigKey, field, channel); }
std::string CliKeyOf(RadioField field, int channel) { return WithSlot(RadioValueOf(field).pszCliKey, field, channel); }

ValueFault CheckFrequency(const std::string& text, std::string* radioForm) {
    const std::string number = TrimBlanks(text);
    size_t i = 0;
    long mhz = 0;
    size_t significant = 0;  // digits of the whole MHz after any leading zeros
    for (; i < number.size() && IsDigit(number[i]); ++i) {
        if (significant > 0 || number[i] != '0') ++significant;
        if (significant <= 3) mhz = mhz * 10 + (number[i] - '0');
    }
    if (i == 0 || significant > 3) return ValueFault::NotFrequency;
    long fraction = 0;
    if (i < number.size() && number[i] == '.') {
        size_t decimals = 0;
        for (++i; i < number.size() && IsDigit(number[i]); ++i, ++decimals) {
            if (decimals < kMostDecimals) fraction = fraction * 10 + (number[i] - '0');
        }
        if (decimals > kMostDecimals) return ValueFault::NotFrequency;
        for (; decimals < kMostDecimals; ++decimals) fraction *= 10;
    }
    if (i != number.size()) return ValueFault::NotFrequency;
    const long units = mhz * kUnitsPerMhz + fraction;
    if (units < kMinUnits || units > kMaxUnits) return ValueFault::NotFrequency;
    if (radioForm) {
        char form[16];
        std::snprintf(form, sizeof form, "%03ld.%05ld", units / kUnitsPerMhz, units % kUnitsPerMhz);
        *radioForm = form;
    }
    return ValueFault::None;
}

ValueFault CheckRadioText(const std::string& text, size_t maxBytes) {
    if (text.empty()) return ValueFault::Empty;
    if (!IsSendableText(text)) return ValueFault::NotSendable;
    if (maxBytes > 0 && GbkByteLength(text) > maxBytes) return ValueFault::TooLong;
    if (text.find("ACK") != std::string::npos) return ValueFault::HoldsAck;
    return ValueFault::None;
}

CRadioArgument RadioArgumentOf(const RadioParameters& p, RadioField field, int channel) {
    const CRadioValue& value = RadioValueOf(field);
    CRadioArgument argument;
    switch (value.kind) {
    case ValueKind::Frequency: {
        const std::string& text = p.Channel[static_cast<size_t>(channel)];
        argument.fault = TrimBlanks(text).empty() ? ValueFault::Empty : CheckFrequency(text, &argument.sText);
        break;
    }
    case ValueKind::List: {
        // The radio keeps its own protocol while the one shown is from before.
        if (field == RadioField::ProtocolType && p.bProtocolUnknown) return argument;
        const int index = ListIndex(p, field);
        if (index < 0 || static_cast<size_t>(index) >= ListValues(p, field).size()) {
            argument.fault = ValueFault::Empty;
            break;
        }
        // "UNKNOW" names no rate: the radio keeps its own.
        if (field == RadioField::LinkBaudRate && ListValueText(p, field) == kUnknownLinkRate) return argument;
        argument.sText = std::to_string(value.radioNumber(p, index));
        break;
    }
    case ValueKind::Text:
        argument.sText = p.*value.psText;
        argument.fault = CheckRadioText(argument.sText, value.nMaxBytes);
        break;
    }
    argument.bSend = argument.fault == ValueFault::None;
    if (!argument.bSend) argument.sText.clear();
    return argument;
}

int& ListIndex(RadioParameters& p, RadioField field) { return p.*RadioValueOf(field).pnIndex; }
int ListIndex(const RadioParameters& p, RadioField field) { return p.*RadioValueOf(field).pnIndex; }

const std::vector<std::string>& ListValues(const RadioParameters& p, RadioField field) {
    return RadioValueOf(field).values(p);
}

std::string ListValueText(const RadioParameters& p, RadioField field) {
    const int index = ListIndex(p, field);
    const std::vector<std::string>& values = ListValues(p, field);
    return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : std::string();
}

std::string& ValueText(RadioParameters& p, RadioField field, int channel) {
    if (field == RadioField::Channel) return p.Channel[static_cast<size_t>(channel)];
    return p.*RadioValueOf(field).psText;
}

const std::string& ValueText(const RadioParameters& p, RadioField field, int channel) {
    if (field == RadioField::Channel) return p.Channel[static_cast<size_t>(channel)];
    return p.*RadioValueOf(field).psText;
}

void SelectListValue(RadioParameters& p, RadioField field, int index) {
    if (field == RadioField::ProtocolType) {
        // A protocol chosen on purpose is this radio's, even the one shown already.
        p.bProtocolUnknown = false;
        SelectProtocol(p, index);
        return;
    }
    ListIndex(p, field) = ListSelection(index, ListValues(p, field).size());
}
