/*
 * Turns the parameter record into the text of a configuration file and applies such a text back to
 * a record. An import takes its bytes from ReadConfigFile and hands them to ApplyConfigFile, which
 * cuts them into pieces, parses each to a key index and a value, and stores the value at once.
 * That index ties the steps together: the order in ConfigKeys(), kChannelKeys and the switch in
 * ApplyConfigFile must change together.
 */
#include "ConfigFile.h"

#include "AtomicFile.h"
#include "TextCodec.h"

#include <algorithm>
#include <cstring>

namespace {

// The import reads with a 255-byte buffer: at most 254 characters a read.
constexpr size_t kPieceBytes = 254;
constexpr int kChannelKeys = 10;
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
    for (size_t i = 0; i < p.Channel.size(); ++i)
        out += "Channel" + std::to_string(i) + "," + Utf8ToGbk(p.Channel[i]) + "\r\n";
    // ProtocolType must come before LinkBaudRate: on import a changed protocol resets the link
    // rate to its default, which would undo a link rate already applied.
    const std::pair<const char*, int> lists[] = {
        {"ProtocolType", p.ProtocolType}, {"CurrentChannel", p.CurrentChannel}, {"PortBaudRate", p.PortBaudRate},
        {"LinkBaudRate", p.LinkBaudRate}, {"HighPower", p.HighPower},           {"LowPower", p.LowPower},
    };
    for (const auto& [key, value] : lists) out += std::string(key) + "," + std::to_string(value) + "\r\n";
    return out;
}

const std::vector<std::string>& ConfigKeys() {
    static const std::vector<std::string> keys = {
        "Channel0", "Channel1",     "Channel2",       "Channel3",     "Channel4",     "Channel5",
        "Channel6", "Channel7",     "Channel8",       "Channel9",     "ProtocolType", "CurrentChannel",
        "PortBaudRate", "LinkBaudRate", "HighPower", "LowPower",
    };
    return keys;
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
    // "Channel3," gives one field and is skipped, while "Channel3," with CR LF gives two and sets
    // an empty text.
    if (fields.size() < 2) return line;
    const std::vector<std::string>& keys = ConfigKeys();
    for (size_t k = 0; k < keys.size(); ++k) {
        // The key may stand anywhere in the field, so a byte order mark before it does no harm;
        // the first match in table order wins.
        if (fields[0].find(keys[k]) != std::string::npos) {
            line.nKey = static_cast<int>(k);
            break;
        }
    }
    if (line.nKey < 0) return line;
    std::string value = fields[1];
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
    line.sValue = line.nKey < kChannelKeys ? GbkToUtf8(value) : value;
    return line;
}

// Changes p piece by piece with no rollback. A repeated key counts again, and its last value
// stands.
int ApplyConfigFile(const std::string& fileBytes, RadioParameters& p) {
    int found = 0;
    for (const std::string& piece : SplitConfigPieces(fileBytes)) {
        const ConfigLine line = ParseConfigPiece(piece);
        if (line.nKey < 0) continue;
        ++found;
        if (line.nKey < kChannelKeys) {
            p.Channel[static_cast<size_t>(line.nKey)] = line.sValue;
            continue;
        }
        // Text without a number reads as 0 and selects the first entry. ListSelection turns
        // negatives into -1 and caps the rest: HighPower 7 of three entries becomes 2.
        const int value = LeadingInt(line.sValue);
        switch (line.nKey - kChannelKeys) {
        case 0: SelectProtocol(p, value); break;
        case 1: p.CurrentChannel = ListSelection(value, kRadioChannels); break;
        case 2: p.PortBaudRate = ListSelection(value, PortRateEntries().size()); break;
        case 3: p.LinkBaudRate = ListSelection(value, p.LinkRateEntries.size()); break;
        case 4: p.HighPower = ListSelection(value, HighPowerEntries().size()); break;
        case 5: p.LowPower = ListSelection(value, LowPowerEntries().size()); break;
        default: break;
        }
    }
    return found;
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
