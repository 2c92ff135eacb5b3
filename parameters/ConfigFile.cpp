#include "ConfigFile.h"

#include "AtomicFile.h"
#include "TextCodec.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The import reads with a 255-byte buffer: at most 254 characters a read.
constexpr size_t kPieceBytes = 254;
constexpr size_t kMaxConfigBytes = 1024 * 1024;

}  // namespace

std::vector<std::string> SplitString(const std::string& text, const std::string& separator) {
    std::vector<std::string> fields;
    // An empty separator would be found at start again and again without moving on, so it never
    // reaches the loop.
    if (separator.empty()) {
        if (!text.empty()) fields.push_back(text);
        return fields;
    }
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) break;
        fields.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    if (start < text.size()) fields.push_back(text.substr(start));
    return fields;
}

std::string FormatConfigFile(const RadioParameters& p) {
    std::string out;
    for (RadioField field : ConfigOrder()) {
        if (field == RadioField::Channel) {
            for (int i = 0; i < kChannelSlotCount; ++i)
                out += ConfigKeyOf(field, i) + "," + Utf8ToGbk(p.Channel[static_cast<size_t>(i)]) + "\r\n";
        } else {
            out += ConfigKeyOf(field, 0) + "," + std::to_string(ListIndex(p, field)) + "\r\n";
        }
    }
    return out;
}

namespace {

const std::vector<CConfigKey>& ConfigKeyFields() {
    static const std::vector<CConfigKey> keys = [] {
        std::vector<CConfigKey> list;
        for (RadioField field : ConfigOrder()) {
            if (field != RadioField::Channel) {
                list.push_back({field, 0});
                continue;
            }
            for (int i = 0; i < kChannelSlotCount; ++i) list.push_back({field, i});
        }
        return list;
    }();
    return keys;
}

// A list value of the file: a whole number, blanks around it allowed.
bool IsWholeNumber(const std::string& text) {
    const std::string number = TrimBlanks(text);
    size_t i = !number.empty() && (number[0] == '-' || number[0] == '+') ? 1 : 0;
    if (i == number.size()) return false;
    for (; i < number.size(); ++i) {
        if (number[i] < '0' || number[i] > '9') return false;
    }
    return true;
}

// Why a line's value may not be taken; None when it may.
ValueFault LineFault(const CConfigKey& key, const std::string& value) {
    if (key.field != RadioField::Channel) return IsWholeNumber(value) ? ValueFault::None : ValueFault::NotNumber;
    // The spare slots are never sent: whatever they hold is kept for the file.
    if (key.nChannel < 1 || key.nChannel > kRadioChannels || TrimBlanks(value).empty()) return ValueFault::None;
    return CheckFrequency(value);
}

}  // namespace

const std::vector<std::string>& ConfigKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> list;
        for (const CConfigKey& key : ConfigKeyFields()) list.push_back(ConfigKeyOf(key.field, key.nChannel));
        return list;
    }();
    return keys;
}

CConfigKey ConfigKeyAt(int key) {
    const std::vector<CConfigKey>& keys = ConfigKeyFields();
    return key >= 0 && static_cast<size_t>(key) < keys.size() ? keys[static_cast<size_t>(key)] : CConfigKey{};
}

std::vector<std::string> SplitConfigPieces(const std::string& fileBytes) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < fileBytes.size()) {
        // Only the next piece's bytes are searched for its line end, so that a file without
        // line ends costs linear time, not a search to its end for every piece.
        const size_t window = std::min(kPieceBytes, fileBytes.size() - start);
        const char* begin = fileBytes.data() + start;
        const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', window));
        // The line feed belongs to its piece, so length is at least 1 and the loop advances. A
        // 300-byte line without one gives pieces of 254 and 46 bytes.
        const size_t length = lf ? static_cast<size_t>(lf - begin) + 1 : window;
        pieces.push_back(fileBytes.substr(start, length));
        start += length;
    }
    return pieces;
}

ConfigLine ParseConfigPiece(const std::string& piece) {
    ConfigLine line;
    const std::vector<std::string> fields = SplitString(piece, ",");
    if (fields.size() < 2) return line;
    const std::vector<std::string>& keys = ConfigKeys();
    for (size_t k = 0; k < keys.size(); ++k) {
        if (fields[0].find(keys[k]) != std::string::npos) {
            line.nKey = static_cast<int>(k);
            break;
        }
    }
    if (line.nKey < 0) return line;
    std::string value = fields[1];
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
    line.sValue = ConfigKeyAt(line.nKey).field == RadioField::Channel ? GbkToUtf8(value) : value;
    return line;
}

CConfigImport ImportConfigFile(const std::string& fileBytes, RadioParameters& p) {
    CConfigImport import;
    std::vector<std::pair<CConfigKey, std::string>> values;
    int lineNumber = 1;
    for (const std::string& piece : SplitConfigPieces(fileBytes)) {
        const ConfigLine line = ParseConfigPiece(piece);
        const int number = lineNumber;
        // A piece cut from a long line belongs to that line.
        if (!piece.empty() && piece.back() == '\n') ++lineNumber;
        if (line.nKey < 0) continue;
        ++import.nKeys;
        const CConfigKey key = ConfigKeyAt(line.nKey);
        const ValueFault fault = LineFault(key, line.sValue);
        if (fault != ValueFault::None) {
            import.problems.push_back({number, ConfigKeys()[static_cast<size_t>(line.nKey)], line.sValue, key.field, fault});
        }
        values.emplace_back(key, line.sValue);
    }
    if (!import.problems.empty()) return import;
    for (const auto& [key, value] : values) {
        if (key.field == RadioField::Channel) {
            p.Channel[static_cast<size_t>(key.nChannel)] = value;
        } else {
            SelectListValue(p, key.field, LeadingInt(value));
        }
    }
    return import;
}

bool ReadConfigFile(const std::string& path, std::string& bytes, EConfigReadFailure* pWhy) {
    auto fail = [&](EConfigReadFailure why) {
        bytes.clear();
        if (pWhy) *pWhy = why;
        return false;
    };
    if (pWhy) *pWhy = EConfigReadFailure::None;
    // One byte past the cap tells a file of exactly 1 MiB from a larger one.
    if (!ReadFilePrefix(path, bytes, kMaxConfigBytes + 1)) return fail(EConfigReadFailure::Unreadable);
    if (bytes.size() > kMaxConfigBytes) return fail(EConfigReadFailure::TooLarge);
    return true;
}

std::string ConfigSaveName(const std::string& path) {
    // The 250-character limit of a 256-byte path buffer does not apply here: every name gets
    // its extension.
    static const std::string kExt = ".cfg";
    // The length test also keeps the subtraction from wrapping below zero. A bare ".cfg" becomes
    // ".cfg.cfg".
    if (path.size() >= 5 && path.compare(path.size() - kExt.size(), kExt.size(), kExt) == 0) return path;
    return path + kExt;
}

std::string ConfigSuggestedName(const std::string& serialNumber) {
    std::string name;
    for (const char c : serialNumber) {
        const bool reserved = static_cast<unsigned char>(c) < 0x20 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        name += reserved ? '_' : c;
    }
    // Windows drops trailing spaces and dots from a name; "." and ".." name folders.
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    if (name.empty()) name = "radio";
    return ConfigSaveName(name);
}
