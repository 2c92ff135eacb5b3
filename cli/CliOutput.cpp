#include "CliOutput.h"

#include "CliExit.h"
#include "parameters/TextCodec.h"

namespace {

// The entry text of a list, without its leading blank; null without a selection.
CJson ListJson(int index, const std::vector<std::string>& entries) {
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return nullptr;
    return TrimBlanks(entries[static_cast<size_t>(index)]);
}

std::string ListText(int index, const std::vector<std::string>& entries) {
    const CJson json = ListJson(index, entries);
    return json.is_string() ? json.get<std::string>() : std::string("-");
}

std::vector<std::string> ProtocolEntries() {
    std::vector<std::string> entries;
    for (const ProtocolInfo& info : ProtocolLinkRates()) entries.emplace_back(info.pszEntry);
    return entries;
}

// Caption and value, the values lined up (a Chinese character is two columns wide).
std::string Row(const std::string& caption, const std::string& value) {
    constexpr size_t kColumn = 18;
    const size_t width = GbkByteLength(caption);
    return "  " + caption + std::string(width < kColumn ? kColumn - width : 1, ' ') + ShownText(value) + "\n";
}

const char* FailureName(RadioFailure failure) {
    switch (failure) {
    case RadioFailure::None: return "none";
    case RadioFailure::PortNotOpened: return "port-not-opened";
    case RadioFailure::NoReply: return "no-reply";
    case RadioFailure::UnexpectedReply: return "unexpected-reply";
    case RadioFailure::InvalidValue: return "invalid-value";
    case RadioFailure::CommandTooLong: return "command-too-long";
    case RadioFailure::FileUnreadable: return "file-unreadable";
    case RadioFailure::FileTooShort: return "file-too-short";
    case RadioFailure::FileNotWholePages: return "file-not-whole-pages";
    case RadioFailure::Stopped: return "stopped";
    }
    return "";
}

}  // namespace

std::string JsonLine(const CJson& json) { return json.dump(-1, ' ', false, CJson::error_handler_t::replace) + "\n"; }

std::string FormatParametersText(const RadioParameters& p, const CCliTexts& t) {
    std::string text;
    for (int i = 1; i <= kRadioChannels; ++i) {
        text += Row(t.Tr("频道", "Channel") + std::to_string(i) + ":", p.Channel[static_cast<size_t>(i)]);
    }
    text += Row(t.Tr("协议类型:", "Protocol Type:"), ListText(p.ProtocolType, ProtocolEntries()));
    text += Row(t.Tr("当前频道:", "Current Channel:"), p.CurrentChannel >= 0 ? std::to_string(p.CurrentChannel + 1) : "-");
    text += Row(t.Tr("串口波特率:", "Port BaudRate:"), ListText(p.PortBaudRate, PortRateEntries()));
    text += Row(t.Tr("空中波特率:", "Link BaudRate:"), ListText(p.LinkBaudRate, p.LinkRateEntries));
    text += Row(t.Tr("序列号:", "SN:"), p.SerialNumber);
    text += Row(t.Tr("硬件版本:", "Hardware:"), p.HardwareVersion);
    text += Row(t.Tr("固件版本:", "Firmware:"), p.FirmwareVersion);
    text += Row(t.Tr("子固件版本:", "Sub Firmware:"), p.SubFirmwareVersion);
    return text;
}

CJson ParametersJson(const RadioParameters& p) {
    CJson json = CJson::object();
    for (int i = 1; i <= kRadioChannels; ++i) json["channel" + std::to_string(i)] = p.Channel[static_cast<size_t>(i)];
    json["protocol"] = ListJson(p.ProtocolType, ProtocolEntries());
    json["current-channel"] = p.CurrentChannel >= 0 ? CJson(p.CurrentChannel + 1) : CJson(nullptr);
    json["port-rate"] = ListJson(p.PortBaudRate, PortRateEntries());
    json["link-rate"] = ListJson(p.LinkBaudRate, p.LinkRateEntries);
    json["sn"] = p.SerialNumber;
    json["hardware"] = p.HardwareVersion;
    json["firmware"] = p.FirmwareVersion;
    json["sub-firmware"] = p.SubFirmwareVersion;
    return json;
}

std::string FormatPortsText(const std::vector<CSerialPortInfo>& ports, const CCliTexts& t) {
    if (ports.empty()) return t.Tr("没有串口\n", "no serial ports\n");
    std::string text;
    for (const CSerialPortInfo& port : ports) {
        std::string com = "COM" + std::to_string(port.nPort);
        com.resize(std::max<size_t>(com.size() + 1, 7), ' ');
        text += com + ShownText(port.sDevice);
        if (!port.sFriendlyName.empty()) text += "  " + ShownText(port.sFriendlyName);
        std::string usb = port.sMaker;
        if (!port.sProduct.empty()) usb += (usb.empty() ? "" : " ") + port.sProduct;
        if (!usb.empty()) text += "  " + ShownText(usb);
        if (!port.sUsbId.empty()) text += "  USB " + ShownText(port.sUsbId);
        if (!port.sSerialNumber.empty()) text += t.Tr("  序列号 ", "  serial ") + ShownText(port.sSerialNumber);
        text += "\n";
    }
    return text;
}

CJson PortsJson(const std::vector<CSerialPortInfo>& ports) {
    CJson list = CJson::array();
    for (const CSerialPortInfo& port : ports) {
        CJson entry = {{"port", "COM" + std::to_string(port.nPort)}, {"number", port.nPort}, {"device", port.sDevice}};
        // The parts the system does not tell stay out.
        for (const auto& [key, value] : {std::pair{"name", &port.sFriendlyName}, std::pair{"maker", &port.sMaker},
                                         std::pair{"product", &port.sProduct}, std::pair{"usb-id", &port.sUsbId},
                                         std::pair{"serial", &port.sSerialNumber}}) {
            if (!value->empty()) entry[key] = *value;
        }
        list.push_back(std::move(entry));
    }
    return CJson{{"ports", std::move(list)}};
}

CJson ResultJson(const CPortChoice& port, CliCommand command, const CRadioResult& result, const CCliTexts& t) {
    CJson json = {{"port", port.Name()},
                  {"device", result.sDevice},
                  {"command", CCliTexts(false).CommandName(command)},
                  {"ok", result.bOk},
                  {"exit", static_cast<int>(ExitOf(result))}};
    if (!result.bOk) {
        CJson error = {{"reason", FailureName(result.failure)}, {"message", t.Failure(result)}};
        if (!result.sCommand.empty()) {
            error["step"] = result.sCommand;
            error["expected"] = result.sExpected;
            error["reply"] = result.sReply;
        }
        if (result.field != RadioField::None) error["field"] = CCliTexts::FieldKey(result.field, result.nChannel);
        if (result.nPage >= 0) error["page"] = result.nPage;
        json["error"] = std::move(error);
    }
    return json;
}
