/*
 * Holds the fixed lists a radio's settings are chosen from, and the checks and conversions for
 * their texts. A choice is a position in a list, with -1 for none. Protocol and link rate are tied
 * together: SelectProtocol limits the request with ListSelection, then refills the record's link
 * rates and their default from the protocol's row, so a link rate has to be chosen after the
 * protocol. LeadingInt turns rate texts back into numbers for PortRateAt and LinkRateCode.
 * IsSendableText decides whether free text may go to the radio.
 */
#include "RadioParameters.h"

#include "TextCodec.h"

#include <charconv>
#include <climits>

namespace {

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "%9.5f": the number to five decimals, blanks in front to width 9.
std::string FormatFixed5(double mhz) {
    // Room for the largest double in fixed form: 309 digits, a sign, the point and five decimals.
    // Unlike printf, to_chars ignores the locale, so the decimal mark is always a point.
    char buf[400];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, mhz, std::chars_format::fixed, 5);
    std::string text = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.00000");
    // 450.125 gives "450.12500", already 9 wide; 5.5 gives "5.50000" and gets two blanks.
    if (text.size() < 9) text.insert(0, 9 - text.size(), ' ');
    return text;
}

}  // namespace

namespace {

// One protocol: the link rates it offers and the one chosen with it.
struct CProtocolRates {
    std::vector<std::string> rates;
    int nDefault;  // index into rates; -1 when it offers none
};

// Rows stand in the order of ProtocolNames(), since one index serves both; a protocol added or
// moved in one list must be in the other too.
const std::vector<CProtocolRates>& ProtocolRateTable() {
    static const std::vector<CProtocolRates> table = {
        {{"9600"}, 0},                  // TRIMTALK
        {{"4800", "9600", "19200"}, 1},  // TRANSMDS
        {{"4800", "9600", "19200"}, 1},  // HUACE
        {{"19200"}, 0},                 // TRIMMK3
        {{"9600", "19200"}, 0},         // SOUTH
        {{"4800", "9600", "19200"}, 1},  // HI-TARGET
        {{}, -1},                       // BURN-IN
        {{"4800", "9600", "19200"}, 1},  // TRANSEOT
        {{"9600", "19200"}, 1},         // SATEL
    };
    return table;
}

}  // namespace

const std::vector<std::string>& ProtocolNames() {
    static const std::vector<std::string> names = {"TRIMTALK", "TRANSMDS", "HUACE",   "TRIMMK3", "SOUTH",
                                                   "HI-TARGET", "BURN-IN", "TRANSEOT", "SATEL"};
    return names;
}

int ProtocolDefaultLinkRate(int protocol) {
    const std::vector<CProtocolRates>& table = ProtocolRateTable();
    if (protocol < 0 || static_cast<size_t>(protocol) >= table.size()) return -1;
    return table[static_cast<size_t>(protocol)].nDefault;
}

const std::vector<std::string>& PortRates() {
    static const std::vector<std::string> rates = {"9600", "19200", "38400", "57600", "115200"};
    return rates;
}

unsigned int PortRateAt(int index) {
    const std::vector<std::string>& rates = PortRates();
    if (index < 0 || static_cast<size_t>(index) >= rates.size()) return 0;
    return static_cast<unsigned int>(LeadingInt(rates[static_cast<size_t>(index)]));
}

const std::vector<std::string>& DefaultLinkRates() {
    static const std::vector<std::string> rates = {"4800", "9600", "19200"};
    return rates;
}

// An index outside the table gets the general list, while BURN-IN, a known protocol, gets its own
// empty one.
const std::vector<std::string>& LinkRatesOf(int protocol) {
    const std::vector<CProtocolRates>& table = ProtocolRateTable();
    if (protocol < 0 || static_cast<size_t>(protocol) >= table.size()) return DefaultLinkRates();
    return table[static_cast<size_t>(protocol)].rates;
}

const std::vector<std::string>& HighPowers() {
    static const std::vector<std::string> powers = {"28W", "25W", "20W"};
    return powers;
}

const std::vector<std::string>& LowPowers() {
    static const std::vector<std::string> powers = {"15W", "10W", "5W"};
    return powers;
}

// Too high a request falls back to the last entry: 5 in a list of 3 gives 2. A negative request or
// an empty list gives -1.
int ListSelection(int requested, size_t count) {
    if (requested < 0 || count == 0) return -1;
    return static_cast<size_t>(requested) >= count ? static_cast<int>(count) - 1 : requested;
}

void SelectProtocol(RadioParameters& p, int requested) {
    // Choosing the protocol already held must not put a link rate picked since then back to the
    // default.
    if (requested == p.ProtocolType) return;
    p.ProtocolType = ListSelection(requested, ProtocolNames().size());
    // A protocol chosen is this radio's from now on.
    p.bProtocolUnknown = false;
    // With no protocol chosen, the record keeps the link rates it had.
    if (p.ProtocolType < 0) return;
    p.LinkRates = LinkRatesOf(p.ProtocolType);
    p.LinkBaudRate = ProtocolDefaultLinkRate(p.ProtocolType);
}

std::string LinkRateText(const RadioParameters& p) {
    // Also covers BURN-IN, where the list is empty and the index is -1.
    if (p.LinkBaudRate < 0 || static_cast<size_t>(p.LinkBaudRate) >= p.LinkRates.size()) return {};
    return p.LinkRates[static_cast<size_t>(p.LinkBaudRate)];
}

int LeadingInt(const std::string& text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && IsCSpace(text[i])) ++i;
    bool bNegative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) bNegative = text[i++] == '-';
    // Accumulate towards the negative side, which holds INT_MIN.
    long long value = 0;
    for (; i < n && IsDigit(text[i]); ++i) {
        value = value * 10 - (text[i] - '0');
        // Checked after each digit, so value never gets far enough past the int range to overflow
        // long long, however many digits follow.
        if (value < static_cast<long long>(INT_MIN)) {
            value = static_cast<long long>(INT_MIN) - 1;  // saturated; keep it from growing
        }
    }
    if (bNegative) return value < INT_MIN ? INT_MIN : static_cast<int>(value);
    // "2147483648" is held as INT_MIN, which has no positive int, so it becomes INT_MAX. Text
    // without digits gives 0.
    if (value < -static_cast<long long>(INT_MAX)) return INT_MAX;
    return static_cast<int>(-value);
}

std::string FormatDefaultChannel(double mhz) { return FormatFixed5(mhz); }

namespace {

// Whether text is UTF-8, as every text of the program is: no stray continuation byte, no
// sequence cut short, no overlong form, no surrogate, nothing past U+10FFFF.
bool IsUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // How many continuation bytes follow, and the range the first of them must lie in.
        size_t more = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) more = 1;
        else if (c == 0xE0) more = 2, low = 0xA0;
        else if (c == 0xED) more = 2, high = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF) more = 2;
        else if (c == 0xF0) more = 3, low = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) more = 3;
        else if (c == 0xF4) more = 3, high = 0x8F;
        else return false;
        // i is below the size here, so the subtraction cannot wrap; it keeps the loop below from
        // reading past the end.
        if (text.size() - i - 1 < more) return false;
        for (size_t k = 1; k <= more; ++k) {
            const unsigned char b = static_cast<unsigned char>(text[i + k]);
            // Only the first continuation byte has a narrowed range: ED A0 80 would be the
            // surrogate U+D800 and fails at A0, above 9F.
            if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return false;
        }
        i += more + 1;
    }
    return true;
}

}  // namespace

bool IsSendableText(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The unsigned copy matters: as a signed char, the bytes of a Chinese character would be
        // negative and count as controls.
        if (c < 0x20 || c == 0x7f) return false;
        // U+0080-U+009F, the C1 controls: a terminal takes U+009B as the start of an escape.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return false;
    }
    return IsUtf8(text) && IsWholeInGbk(text);
}

std::string TrimBlanks(const std::string& text) {
    // Only spaces are trimmed; tabs and line ends stay.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

int LinkRateCode(const std::string& rateText) {
    const int rate = LeadingInt(rateText);
    // "9600" gives 2; a rate without a code comes back as its own number, and empty text as 0.
    switch (rate) {
    case 4800: return 1;
    case 9600: return 2;
    case 19200: return 3;
    default: return rate;
    }
}
