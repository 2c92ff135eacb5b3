#include "CliOutput.h"

#include <algorithm>
#include <charconv>

#include "CliExit.h"
#include "parameters/TextCodec.h"

namespace {

const CCliTexts::CValueWords& WordsOf(RadioField field) {
    const std::vector<CCliTexts::CValueWords>& all = CCliTexts::ValueWords();
    return *std::find_if(all.begin(), all.end(), [field](const CCliTexts::CValueWords& w) { return w.field == field; });
}

// The whole text as a number of type T, or nothing: a list's "UNKNOW" is no rate.
template <typename T>
CJson NumberJson(const std::string& text) {
    T number{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end) return nullptr;
    return number;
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
    // The width is counted in GBK bytes, not UTF-8 bytes, because a Chinese character takes two
    // bytes there and two columns on screen. "SN:" is 3 wide and gets 15 blanks, "序列号:" is 7 wide
    // and gets 11, so both values start in the same column. A caption of 18 or more still gets one
    // blank.
    const size_t width = GbkByteLength(caption);
    return "  " + caption + std::string(width < kColumn ? kColumn - width : 1, ' ') + ShownText(value) + "\n";
}

}  // namespace

const char* FailureReason(RadioFailure failure) {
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

std::string JsonLine(const CJson& json) { return json.dump(-1, ' ', false, CJson::error_handler_t::replace) + "\n"; }

std::string ShownValueText(const RadioParameters& p, RadioField field, int channel) {
    if (RadioValueOf(field).kind == ValueKind::List) return ListValueText(p, field);
    return ValueText(p, field, channel);
}

CJson ValueJson(const RadioParameters& p, RadioField field, int channel) {
    const std::string text = ShownValueText(p, field, channel);
    if (text.empty()) return nullptr;
    switch (WordsOf(field).json) {
    case CCliTexts::JsonForm::Text: break;
    case CCliTexts::JsonForm::Integer: return NumberJson<long long>(text);
    case CCliTexts::JsonForm::Decimal: return NumberJson<double>(text);
    }
    return text;
}

std::string FormatParametersText(const RadioParameters& p, const CCliTexts& t) {
    std::string text;
    ForEachShown([&](const CCliTexts::CValueWords& words, int channel) {
        const std::string caption =
            words.field == RadioField::Channel ? t.Format(words.caption, channel) : std::string(t.Text(words.caption));
        const std::string value = ShownValueText(p, words.field, channel);
        // A list without a selection shows a dash; a text is shown as it is.
        const bool list = RadioValueOf(words.field).kind == ValueKind::List;
        text += Row(caption, list && value.empty() ? std::string("-") : value);
    });
    return text;
}

CJson ParametersJson(const RadioParameters& p) {
    CJson json = CJson::object();
    ForEachShown([&](const CCliTexts::CValueWords& words, int channel) {
        json[CliKeyOf(words.field, channel)] = ValueJson(p, words.field, channel);
    });
    return json;
}

std::string FormatPortsText(const std::vector<CSerialPortInfo>& ports, const CCliTexts& t) {
    if (ports.empty()) return std::string(t.Text(CliText::NoSerialPorts)) + "\n";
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
        if (!port.sSerialNumber.empty()) text += t.Format(CliText::PortSerialNumber, ShownText(port.sSerialNumber).c_str());
        text += "\n";
    }
    return text;
}

// No ports gives an empty array inside the object, where the text form prints a sentence instead.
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
                  {"command", CommandWord(command)},
                  {"ok", result.bOk},
                  {"exit", static_cast<int>(ExitOf(result))}};
    if (!result.bOk) {
        CJson error = {{"reason", FailureReason(result.failure)}, {"message", t.Failure(result)}};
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
