// The configuration file import on arbitrary file content: the cut into pieces as the
// reader takes them, what each piece says, the field split, and export-then-import of
// values made from the same input.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "parameters/ConfigFile.h"
#include "parameters/RadioValues.h"
#include "parameters/TextCodec.h"

namespace {

// Feeds one fuzz input through the configuration reader and writer and aborts on the first broken
// rule. The input is cut into pieces, and each piece is parsed and compared with a second,
// independent reading of the same bytes. The same bytes then go through the field split, through
// an import into a record already holding values, and, as a stream of choices, into a made-up
// record that is exported and read back. The checks share no state: each import starts from its
// own record, so one input's result does not depend on the inputs before it.
constexpr size_t kMaxPiece = 254;
constexpr int kChannelKeys = 10;

// Together these checks leave one possible cut: after each line feed, or after 254 bytes if none
// came sooner. A 300-byte line without a line feed must therefore give pieces of 254 and 46 bytes.
void CheckPieces(const std::string& input, const std::vector<std::string>& pieces) {
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string& p = pieces[i];
        FUZZ_CHECK(!p.empty() && p.size() <= kMaxPiece, "a piece holds 1 to 254 bytes");
        const size_t lf = p.find('\n');
        FUZZ_CHECK(lf == std::string::npos || lf + 1 == p.size(), "a line feed ends its piece");
        if (lf == std::string::npos && i + 1 < pieces.size())
            FUZZ_CHECK(p.size() == kMaxPiece, "only a full piece or the last ends without a line feed");
        joined += p;
    }
    FUZZ_CHECK(joined == input, "the pieces put together are the file");
}

std::string_view StripLineEnd(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// What a piece says, read off it directly: fields split at ",", at least two of them, the
// first key (in test order) found anywhere in the first field, the second field as value.
void CheckPiece(const std::string& piece) {
    const ConfigLine line = ParseConfigPiece(piece);
    const std::vector<std::string>& keys = ConfigKeys();
    FUZZ_CHECK(keys.size() == 16, "sixteen keys");
    FUZZ_CHECK(line.nKey >= -1 && line.nKey < static_cast<int>(keys.size()), "a key index in range");

    const std::string_view text(piece);
    const size_t comma = text.find(',');
    int key = -1;
    // Something must follow the comma, so "x," names no key even if x is one. The loop stops at
    // its first hit: when the field contains several keys, the one earliest in key order wins, not
    // the leftmost in the text.
    if (comma != std::string_view::npos && comma + 1 < text.size()) {
        const std::string_view first = text.substr(0, comma);
        for (size_t k = 0; k < keys.size() && key < 0; ++k)
            if (first.find(keys[k]) != std::string_view::npos) key = static_cast<int>(k);
    }
    FUZZ_CHECK(line.nKey == key, "the first key of the first field, or none");
    if (key < 0) return;

    const std::string_view rest = text.substr(comma + 1);
    // Without a second comma, find gives npos and substr takes the whole rest, line end included,
    // which is why the strip comes after the cut.
    const std::string_view raw = StripLineEnd(rest.substr(0, rest.find(',')));
    FUZZ_CHECK(line.sValue.empty() || (line.sValue.back() != '\r' && line.sValue.back() != '\n'),
               "no line end left on a value");
    // Keys 0 to 9 are channel texts, converted from GBK; keys 10 to 15 are list values, compared
    // byte for byte.
    if (key < kChannelKeys) FUZZ_CHECK(line.sValue == GbkToUtf8(std::string(raw)), "a channel text, as UTF-8");
    else FUZZ_CHECK(line.sValue == raw, "a list value as written");
}

// Checks a split by its inverse: joining the fields with the separator must rebuild the text.
void CheckSplit(const std::string& text, const std::string& sep) {
    const std::vector<std::string> fields = SplitString(text, sep);
    if (text.empty()) {
        FUZZ_CHECK(fields.empty(), "an empty text has no field");
        return;
    }
    FUZZ_CHECK(!fields.empty(), "a text has a field");
    // Needs its own exit: find with an empty separator matches in any string, so the check on each
    // field below would fail.
    if (sep.empty()) {
        FUZZ_CHECK(fields.size() == 1 && fields[0] == text, "no separator, one field");
        return;
    }
    std::string joined;
    for (size_t i = 0; i < fields.size(); ++i) {
        FUZZ_CHECK(fields[i].find(sep) == std::string::npos, "a field holds no separator");
        if (i > 0) joined += sep;
        joined += fields[i];
    }
    // A separator at the very end may or may not yield a last empty field. For "a,b," both {a, b}
    // and {a, b, ""} pass, the first because "a,b" plus "," is the text.
    const bool bTrailing = text.size() >= sep.size() && text.compare(text.size() - sep.size(), sep.size(), sep) == 0;
    FUZZ_CHECK(joined == text || (bTrailing && joined + sep == text), "the fields put together are the text");
}

// Channel texts the writer and the reader agree on: no comma, no line end, short enough to
// stay on one piece, Chinese characters included; often a frequency the rule takes.
std::string ChannelText(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) {
        const long units = in.ConsumeIntegralInRange<long>(41000000, 47000000);
        // Adding 100000 and dropping the leading 1 keeps the zeros in front: 46025000 gives 460
        // and "25000", while 41000005 gives 410 and "00005". Up to five of these digits are then
        // kept.
        const std::string fraction = std::to_string(100000 + units % 100000).substr(1);
        return std::string(in.ConsumeBool() ? " " : "") + std::to_string(units / 100000) + "." +
               fraction.substr(0, in.ConsumeIntegralInRange<size_t>(0, 5));
    }
    static const char* const kChars[] = {"0", "1", "2", "4", "5", "9", ".", " ", "-", "a", "Z",
                                         "=", ";", "\t", "\xe9\xa2\x91", "\xe9\x81\x93", "\xe4\xb8\xad", "Channel3"};
    std::string text;
    // At most 24 entries of at most 8 bytes make 192 bytes, which leaves 62 of a piece's 254 for
    // the key, the comma and the line end.
    const size_t n = in.ConsumeIntegralInRange<size_t>(0, 24);
    for (size_t i = 0; i < n; ++i) text += kChars[in.ConsumeIntegralInRange<size_t>(0, std::size(kChars) - 1)];
    return text;
}

// An import takes a whole file or nothing: with a refused line the record is as it was, and
// each refused line is named by its number and key; a file taken leaves only values that meet
// their rules in the radio's channels and lists.
void CheckImport(const std::string& input) {
    RadioParameters p;
    SelectProtocol(p, 8);
    p.Channel[3] = "460.25000";
    // The export text stands in for the record in the comparison below, so a change shows only if
    // it reaches that text.
    const std::string before = FormatConfigFile(p);
    const CConfigImport import = ImportConfigFile(input, p);
    if (!import.problems.empty()) {
        FUZZ_CHECK(FormatConfigFile(p) == before, "a file with a refused line changes nothing");
        std::vector<std::string> lines;
        size_t start = 0;
        // Lines are cut at line feeds, not at 254 bytes, because a problem's number counts from 1
        // over real lines; a long line is several pieces but one line. The step moves start past
        // the line feed just found, and the text after the last one is added below the loop.
        for (size_t lf = input.find('\n'); lf != std::string::npos; lf = input.find('\n', start = lf + 1)) {
            lines.push_back(input.substr(start, lf - start));
        }
        lines.push_back(input.substr(start));
        for (const CConfigProblem& problem : import.problems) {
            FUZZ_CHECK(problem.nLine >= 1 && static_cast<size_t>(problem.nLine) <= lines.size(), "a line that exists");
            FUZZ_CHECK(lines[static_cast<size_t>(problem.nLine) - 1].find(problem.sKey) != std::string::npos,
                       "the line named holds its key");
            FUZZ_CHECK(problem.fault != ValueFault::None, "a refused line says why");
        }
        return;
    }
    // Starts at 1, so slot 0 is not held to the frequency rule; a blank channel passes too.
    for (int i = 1; i <= kRadioChannels; ++i) {
        const std::string& text = p.Channel[static_cast<size_t>(i)];
        FUZZ_CHECK(TrimBlanks(text).empty() || CheckFrequency(text) == ValueFault::None, "a channel taken is a frequency");
    }
    for (RadioField field : ConfigOrder()) {
        if (field == RadioField::Channel) continue;
        const int index = ListIndex(p, field);
        FUZZ_CHECK(index >= -1 && index < static_cast<int>(ListValues(p, field).size()), "a list index in range");
    }
}

void CheckRoundTrip(const uint8_t* data, size_t size) {
    // Once the bytes run out, the provider returns the lowest value of a range, so an empty input
    // still makes a complete record: empty channel texts and the smallest int for the lists.
    FuzzedDataProvider in(data, size);
    RadioParameters p;
    for (std::string& c : p.Channel) c = ChannelText(in);
    // Half the draws stay near real list indices, the others span all of int, so signs and long
    // numbers must survive the export as well.
    for (int* v : {&p.ProtocolType, &p.CurrentChannel, &p.PortBaudRate, &p.LinkBaudRate, &p.HighPower, &p.LowPower})
        *v = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(-1, 9) : in.ConsumeIntegral<int>();

    const std::string file = FormatConfigFile(p);
    const std::vector<std::string> pieces = SplitConfigPieces(file);
    FUZZ_CHECK(pieces.size() == 16, "sixteen lines");
    // Must stay in the order of keys 10 to 15: the line with key 12 is compared with lists[2], the
    // port baud rate.
    const int lists[] = {p.ProtocolType, p.CurrentChannel, p.PortBaudRate, p.LinkBaudRate, p.HighPower, p.LowPower};
    for (int k = 0; k < 16; ++k) {
        const std::string& piece = pieces[static_cast<size_t>(k)];
        FUZZ_CHECK(piece.size() >= 2 && piece.compare(piece.size() - 2, 2, "\r\n") == 0, "lines end in CR LF");
        const ConfigLine line = ParseConfigPiece(piece);
        FUZZ_CHECK(line.nKey == k, "the lines in key order");
        if (k < kChannelKeys) FUZZ_CHECK(line.sValue == p.Channel[static_cast<size_t>(k)], "a channel text comes back");
        else FUZZ_CHECK(LeadingInt(line.sValue) == lists[k - kChannelKeys], "a list index comes back");
    }
    // Read back, a file whose channels meet the rule gives its channels back.
    bool valid = true;
    for (int i = 1; i <= kRadioChannels; ++i) {
        const std::string& text = p.Channel[static_cast<size_t>(i)];
        valid = valid && (TrimBlanks(text).empty() || CheckFrequency(text) == ValueFault::None);
    }
    RadioParameters back;
    const CConfigImport import = ImportConfigFile(file, back);
    // List numbers play no part in valid, so even one far outside its list must not count as a
    // problem.
    FUZZ_CHECK(import.problems.empty() == valid, "only a channel that is no frequency is refused");
    // Only channels are compared, slot 0 included; the list numbers may lie outside their lists,
    // where an import cannot keep them.
    if (valid) FUZZ_CHECK(back.Channel == p.Channel, "the channels come back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> pieces = SplitConfigPieces(input);
    CheckPieces(input, pieces);
    for (const std::string& piece : pieces) CheckPiece(piece);

    CheckSplit(input, ",");
    if (size > 0) {
        static const char* const kSeparators[] = {";", "\r\n", ",,", "Channel", "ab", ""};
        // The first byte picks the separator and is cut off the text: 67 % 6 is 1, which selects
        // "\r\n". The size test above guards both the read and the cut.
        CheckSplit(input.substr(1), kSeparators[data[0] % std::size(kSeparators)]);
    }

    CheckImport(input);
    CheckRoundTrip(data, size);
    return 0;
}
