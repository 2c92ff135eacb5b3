#include "CliOutput.h"

#include "CliExit.h"
#include "parameters/TextCodec.h"

namespace {

// A value for JSON: a list's value (null without a selection), a text as it is.
CJson ValueJson(const RadioParameters& p, const CCliTexts::CValueWords& words, int channel) {
    if (RadioValueOf(words.field).kind != ValueKind::List) return ValueText(p, words.field, channel);
    const std::string value = ListValueText(p, words.field);
    if (value.empty()) return nullptr;
    return words.bNumber ? CJson(LeadingInt(value)) : CJson(value);
}

// Calls f(words, channel) for every value printed, channels 1 to 8 one by one.
template <typename F>
void ForEachShown(F f) {
    for (const CCliTexts::CValueWords& words : CCliTexts::ValueWords()) {
        if (words.field != RadioField::Channel) {
            f(words, 0);
            continue;
        }
        for (int i = 1; i <= kRadioChannels; ++i) f(words, i);
    }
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
    ForEachShown([&](const CCliTexts::CValueWords& words, int channel) {
        std::string caption = t.Tr(words.pszChinese, words.pszEnglish);
        if (words.field == RadioField::Channel) caption += std::to_string(channel) + ":";
        const CJson value = ValueJson(p, words, channel);
        text += Row(caption, value.is_null() ? std::string("-") : value.is_string() ? value.get<std::string>() : value.dump());
    });
    return text;
}

CJson ParametersJson(const RadioParameters& p) {
    CJson json = CJson::object();
    ForEachShown([&](const CCliTexts::CValueWords& words, int channel) {
        json[CliKeyOf(words.field, channel)] = ValueJson(p, words, channel);
    });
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
        if (result.field != RadioField::None) error["field"] = CliKeyOf(result.field, result.nChannel);
        if (result.nPage >= 0) error["page"] = result.nPage;
        json["error"] = std::move(error);
    }
    return json;
}
