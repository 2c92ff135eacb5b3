/*
 * Turns --set KEY=VALUE texts into typed settings and puts them on a parameter record.
 * ParseSettings does what can be judged without a radio, and ApplySettings the rest, because the
 * valid link rates depend on the protocol in the record. Both stop at the first problem with a
 * message in the chosen language. DescribeRefusal words the refusals of the link's own check,
 * which callers run after applying the settings.
 */
#include "CliSettings.h"

#include <strings.h>

#include "parameters/TextCodec.h"

namespace {

// What the radio keeps, in bytes of its narrow code page.
constexpr size_t kSerialNumberBytes = 9;
constexpr size_t kHardwareBytes = 4;

// The entry of a list whose text, without its leading blank, is the value.
int EntryIndex(const std::vector<std::string>& entries, const std::string& value) {
    for (size_t i = 0; i < entries.size(); ++i) {
        // Only the entry is trimmed, so a value with blanks around it does not match.
        if (TrimBlanks(entries[i]) == value) return static_cast<int>(i);
    }
    return -1;
}

std::string Joined(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& e : entries) {
        if (!text.empty()) text += ' ';
        text += TrimBlanks(e);
    }
    return text;
}

// An index outside the list, such as -1 for no protocol, gives an empty name, which keeps the
// error message in ApplySettings from reading out of bounds.
std::string ProtocolName(int index) {
    const std::vector<std::string>& names = ProtocolNames();
    return index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)] : std::string();
}

}  // namespace

bool ParseSettings(const std::vector<std::string>& texts, bool unlockSn, bool unlockHardware, const CCliTexts& t,
                   std::vector<CCliSetting>& settings, std::string& error, CliExit& code) {
    for (const std::string& text : texts) {
        // Splits at the first '=', so "sn=A=B" has the key "sn" and the value "A=B". Without any
        // '=', the whole text becomes the key and is refused below.
        const size_t eq = text.find('=');
        const std::string key = text.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : text.substr(eq + 1);
        // Two kinds of refusal with different exit codes: usage for a command line that is put
        // together wrongly, bad for a known key with an unusable value. Both return false so that
        // the caller can return their result directly.
        auto usage = [&](const std::string& message) {
            error = message;
            code = kExitUsage;
            return false;
        };
        auto bad = [&](const std::string& why) {
            error = key + " \"" + ShownText(value) + "\"" + t.Tr(" 无效：", " is not valid: ") + why;
            code = kExitBadInput;
            return false;
        };
        if (eq == std::string::npos) return usage(t.Tr("--set 需要 KEY=VALUE: ", "--set takes KEY=VALUE: ") + ShownText(text));
        CCliSetting s;
        // The exact length and the single digit limit this to channel1 to channel8; "channel10"
        // has 9 characters and ends up as an unknown key.
        if (key.size() == 8 && key.compare(0, 7, "channel") == 0 && key[7] >= '1' && key[7] <= '8') {
            s.key = CliSetKey::Channel;
            s.nChannel = key[7] - '0';
            if (TrimBlanks(value).empty() || !IsSendableText(value) || !IsValidChannelText(value)) {
                return bad(t.Tr("频率应在 410 到 470 MHz 之间", "a frequency from 410 to 470 MHz is needed"));
            }
            // As the window rewrites a typed frequency when the edit is left.
            s.sText = FormatChannel(LeadingDouble(value));
        } else if (key == "protocol") {
            s.key = CliSetKey::Protocol;
            const std::vector<std::string>& names = ProtocolNames();
            for (size_t i = 0; i < names.size(); ++i) {
                if (strcasecmp(names[i].c_str(), value.c_str()) == 0) s.nIndex = static_cast<int>(i);
            }
            // Works only because a fresh CCliSetting starts with a negative nIndex, which stays
            // when no name matched. Names are compared without regard to case.
            if (s.nIndex < 0) return bad(t.Tr("可选: ", "one of ") + Joined(names));
        } else if (key == "current-channel") {
            s.key = CliSetKey::CurrentChannel;
            if (value.size() != 1 || value[0] < '1' || value[0] > '8') return bad(t.Tr("应为 1 到 8", "1 to 8 is needed"));
            // Stored counting from 0 like the record: "3" becomes 2, which the output functions
            // turn back into 3.
            s.nIndex = value[0] - '1';
        } else if (key == "port-rate") {
            s.key = CliSetKey::PortRate;
            // The index can be fixed now because this list does not depend on the protocol, unlike
            // the link rates below.
            s.nIndex = EntryIndex(PortRateEntries(), value);
            if (s.nIndex < 0) return bad(t.Tr("可选: ", "one of ") + Joined(PortRateEntries()));
        } else if (key == "link-rate") {
            s.key = CliSetKey::LinkRate;
            // Which rates the radio's protocol offers is known only once it is applied.
            if (EntryIndex(DefaultLinkRateEntries(), value) < 0) {
                return bad(t.Tr("可选: ", "one of ") + Joined(DefaultLinkRateEntries()));
            }
            // Kept as text, since its index differs between protocols. The blank in front also
            // separates key and value in the ApplySettings message, and the lookup there trims it
            // off.
            s.sText = " " + value;
        } else if (key == "sn" || key == "hardware") {
            const bool sn = key == "sn";
            s.key = sn ? CliSetKey::SerialNumber : CliSetKey::Hardware;
            // A missing unlock option is a usage error, reported before the value is looked at.
            if (!(sn ? unlockSn : unlockHardware)) {
                return usage(sn ? t.Tr("--set sn 需要 --unlock-sn", "--set sn needs --unlock-sn")
                                : t.Tr("--set hardware 需要 --unlock-hw", "--set hardware needs --unlock-hw"));
            }
            const size_t most = sn ? kSerialNumberBytes : kHardwareBytes;
            // The limit counts GBK bytes: for the serial number, four Chinese characters and one
            // digit make 9 and fit, five Chinese characters make 10 and do not.
            if (value.empty() || !IsSendableText(value) || GbkByteLength(value) > most) {
                return bad(t.Tr("应为 1 到 " + std::to_string(most) + " 个可打印字符（汉字算 2 个）",
                                "1 to " + std::to_string(most) + " printable characters are needed (a Chinese one counts 2)"));
            }
            s.sText = value;
        } else {
            return usage(t.Tr("--set 的未知项: ", "--set: unknown key ") + ShownText(key) +
                         " (channel1..channel8, current-channel, protocol, port-rate, link-rate, sn, hardware)");
        }
        // Repeated keys are kept in order, so the last one wins when they are applied.
        settings.push_back(s);
    }
    return true;
}

bool ApplySettings(const std::vector<CCliSetting>& settings, RadioParameters& p, const CCliTexts& t,
                   std::string& error) {
    // Protocols go first, wherever they stand on the command line, so that a link rate is looked
    // up among the rates of the protocol finally chosen.
    for (const CCliSetting& s : settings) {
        if (s.key == CliSetKey::Protocol) SelectProtocol(p, s.nIndex);
    }
    for (const CCliSetting& s : settings) {
        switch (s.key) {
        // ParseSettings lets only 1 to 8 through, so the number is used as an index without
        // another check.
        case CliSetKey::Channel: p.Channel[static_cast<size_t>(s.nChannel)] = s.sText; break;
        case CliSetKey::Protocol: break;
        case CliSetKey::CurrentChannel: p.CurrentChannel = s.nIndex; break;
        case CliSetKey::PortRate: p.PortBaudRate = s.nIndex; break;
        case CliSetKey::LinkRate:
            // The index is found in the record's own list. On failure the record already carries
            // the protocol and the settings before this one, so it must not be written to a radio.
            p.LinkBaudRate = EntryIndex(p.LinkRateEntries, TrimBlanks(s.sText));
            if (p.LinkBaudRate < 0) {
                error = "link-rate" + s.sText + t.Tr(" 不是协议 ", " is not a rate that protocol ") +
                        ProtocolName(p.ProtocolType) + t.Tr(" 提供的速率（可选: ", " offers (") + Joined(p.LinkRateEntries) +
                        ")";
                return false;
            }
            break;
        case CliSetKey::SerialNumber: p.SerialNumber = s.sText; break;
        case CliSetKey::Hardware: p.HardwareVersion = s.sText; break;
        }
    }
    return true;
}

// p has to be the record that was checked, because the refused frequency is quoted from it.
std::string DescribeRefusal(const CRadioResult& check, const RadioParameters& p, const CCliTexts& t) {
    const std::string key = CCliTexts::FieldKey(check.field, check.nChannel);
    // Tested before the field, as an overlong value would otherwise be described as empty or out
    // of range.
    if (check.failure == RadioFailure::CommandTooLong) return key + t.Tr(" 太长，无法作为一条命令发送", " is too long to send as one command");
    switch (check.field) {
    case RadioField::Channel:
        return key + " \"" + ShownText(p.Channel[static_cast<size_t>(check.nChannel)]) + "\"" +
               t.Tr(" 无效：频率应在 410 到 470 MHz 之间", " is not valid: a frequency from 410 to 470 MHz is needed");
    case RadioField::SerialNumber:
    case RadioField::HardwareVersion:
        return key + t.Tr(" 为空或含有控制字符", " is empty or holds control characters");
    // What remains are the fields chosen from a list, where the refusal means that no entry is
    // selected.
    default:
        return key + t.Tr(" 没有值（文件未选择任何项）", " has no value (nothing of its list is chosen)");
    }
}
