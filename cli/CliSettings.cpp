/*
 * Turns KEY=VALUE texts into checked settings and lays them over a RadioParameters record.
 * ParseSettings splits each text, finds the field by its key, checks the value by the field's kind
 * and appends a setting; ApplySettings later puts those settings into the record. A list's value
 * travels between the two as text, not as an index, because the link rates on offer depend on the
 * protocol the record holds by then. Both stop at the first failure with the message set, and
 * DescribeRefusal words a refusal of the finished record with the same keys.
 */
#include "CliSettings.h"

#include <strings.h>

#include "parameters/ValueRuleText.h"

namespace {

// The index of a list's value, spelt in any case; -1 when the list has no such value.
int ValueIndex(const std::vector<std::string>& values, const std::string& value) {
    for (size_t i = 0; i < values.size(); ++i) {
        if (strcasecmp(values[i].c_str(), value.c_str()) == 0) return static_cast<int>(i);
    }
    return -1;
}

std::string Joined(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& v : values) text += (text.empty() ? "" : " ") + v;
    return text;
}

// The value --set names by its key: a value the radio is sent ("channel3", "protocol", ...).
bool FindKey(const std::string& key, RadioField& field, int& channel) {
    for (const CRadioValue& value : RadioValues()) {
        // A value that is not written is passed over, so naming it ends as an unknown key.
        if (!value.bWritten) continue;
        const bool bChannel = value.field == RadioField::Channel;
        // Channels are tried from 1 to kRadioChannels; any other field has the single index 0, so
        // its loop runs once.
        for (int i = bChannel ? 1 : 0; i <= (bChannel ? kRadioChannels : 0); ++i) {
            if (CliKeyOf(value.field, i) != key) continue;
            field = value.field;
            channel = i;
            return true;
        }
    }
    return false;
}

std::string KeyList() {
    std::string keys;
    for (const CRadioValue& value : RadioValues()) {
        if (!value.bWritten) continue;
        const std::string key = value.field == RadioField::Channel ? CliKeyOf(value.field, 1) + ".." + CliKeyOf(value.field, kRadioChannels)
                                                                 : CliKeyOf(value.field, 0);
        keys += (keys.empty() ? "" : ", ") + key;
    }
    return keys;
}

}  // namespace

bool ParseSettings(const std::vector<std::string>& texts, bool unlockSn, bool unlockHardware, const CCliTexts& t,
                   std::vector<CCliSetting>& settings, std::string& error, CliExit& code) {
    // A default record, needed here just for the lists it offers.
    const RadioParameters fresh;
    for (const std::string& text : texts) {
        // The first "=" splits, so "key=a=b" has the value "a=b". Without one, eq is npos and the
        // whole text becomes the key.
        const size_t eq = text.find('=');
        const std::string key = text.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : text.substr(eq + 1);
        // Both helpers return false, so a check can set the message and the exit code and leave in
        // one statement.
        auto usage = [&](const std::string& message) {
            error = message;
            code = kExitUsage;
            return false;
        };
        auto bad = [&](const std::string& why) {
            error = t.Format(CliText::ValueNotValid, key.c_str(), ShownText(value).c_str(), why.c_str());
            code = kExitBadInput;
            return false;
        };
        if (eq == std::string::npos) return usage(t.Format(CliText::SetNeedsKeyValue, ShownText(text).c_str()));
        CCliSetting s;
        if (!FindKey(key, s.field, s.nChannel)) {
            return usage(t.Format(CliText::SetUnknownKey, ShownText(key).c_str(), KeyList().c_str()));
        }
        const CRadioValue& rule = RadioValueOf(s.field);
        switch (rule.kind) {
        case ValueKind::Frequency: {
            // The setting keeps the text CheckFrequency gives back, not the one typed, since
            // ApplySettings copies it into the record as it stands.
            const ValueFault fault = CheckFrequency(value, &s.sValue);
            if (fault != ValueFault::None) return bad(ValueFaultText(fault, s.field, t.GetLanguage()));
            break;
        }
        case ValueKind::List: {
            // Which link rates the radio's protocol offers is known only once it is applied.
            const std::vector<std::string>& values = ListValues(fresh, s.field);
            const int index = ValueIndex(values, value);
            if (index < 0) return bad(t.Format(CliText::OneOf, Joined(values).c_str()));
            // The list's own spelling is kept, so a value typed in another case is stored and
            // reported as the list has it.
            s.sValue = values[static_cast<size_t>(index)];
            break;
        }
        case ValueKind::Text: {
            const bool sn = s.field == RadioField::SerialNumber;
            // The lock is tested before the value, so a locked field is a usage error even when
            // its value is bad too.
            if (!(sn ? unlockSn : unlockHardware)) {
                return usage(t.Text(sn ? CliText::SetSnNeedsUnlock : CliText::SetHardwareNeedsUnlock));
            }
            const ValueFault fault = CheckRadioText(value, rule.nMaxBytes);
            if (fault != ValueFault::None) return bad(ValueFaultText(fault, s.field, t.GetLanguage()));
            s.sValue = value;
            break;
        }
        }
        // A repeated key is not refused: both settings are kept in order, and the later one
        // overwrites the earlier when applied.
        settings.push_back(s);
    }
    return true;
}

bool ApplySettings(const std::vector<CCliSetting>& settings, RadioParameters& p, const CCliTexts& t,
                   std::string& error) {
    for (const CCliSetting& s : settings) {
        // A pass of its own lets a link rate given ahead of the protocol still be looked up in the
        // new protocol's list.
        if (s.field == RadioField::ProtocolType) SelectListValue(p, s.field, ValueIndex(ProtocolNames(), s.sValue));
    }
    for (const CCliSetting& s : settings) {
        switch (RadioValueOf(s.field).kind) {
        case ValueKind::Frequency:
        case ValueKind::Text: ValueText(p, s.field, s.nChannel) = s.sValue; break;
        case ValueKind::List: {
            if (s.field == RadioField::ProtocolType) break;
            // Looked up again in the record's own list: ParseSettings matched the rate against a
            // default record, whose list may differ.
            const int index = ValueIndex(ListValues(p, s.field), s.sValue);
            if (index < 0) {
                error = t.Format(CliText::RateNotOfProtocol, CliKeyOf(s.field, 0).c_str(), s.sValue.c_str(),
                                 ListValueText(p, RadioField::ProtocolType).c_str(), Joined(ListValues(p, s.field)).c_str());
                // The changes made so far stay in the record, the protocol included, so on false
                // it is only partly changed.
                return false;
            }
            ListIndex(p, s.field) = index;
            break;
        }
        }
    }
    return true;
}

std::string DescribeRefusal(const CRadioResult& check, const RadioParameters& p, const CCliTexts& t) {
    const std::string key = CliKeyOf(check.field, check.nChannel);
    // An empty value has nothing to quote, so it gets a message with the key alone.
    if (check.valueFault == ValueFault::Empty) {
        return t.Format(RadioValueOf(check.field).kind == ValueKind::List ? CliText::ListValueMissing : CliText::ValueMissing,
                        key.c_str());
    }
    return t.Format(CliText::ValueNotValid, key.c_str(), ShownText(ValueText(p, check.field, check.nChannel)).c_str(),
                    ValueFaultText(check.valueFault, check.field, t.GetLanguage()).c_str());
}
