#include "RadioParameters.h"

#include "TextCodec.h"

#include <charconv>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#ifndef _WIN32
#include <locale.h>
#endif

namespace {

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// strtod in the "C" locale, whatever locale the process runs in (Qt sets the user's):
// a channel typed as 450.1 must not become 450 under a locale with a decimal comma. False
// when no such locale could be made.
bool StrtodInCLocale(const std::string& number, double& value) {
#ifdef _WIN32
    // Windows' C runtime keeps the "C" locale until the program calls setlocale; ours never does.
    value = strtod(number.c_str(), nullptr);
    return true;
#else
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr)) return false;
    value = strtod_l(number.c_str(), nullptr, loc);
    return true;
#endif
}

// Pads a number text to width 9, with zeros after the sign or with blanks in front.
std::string PadTo9(std::string text, bool bZeros) {
    if (text.size() >= 9) return text;
    const size_t fill = 9 - text.size();
    if (!bZeros) return std::string(fill, ' ') + text;
    const size_t at = (!text.empty() && text[0] == '-') ? 1 : 0;
    text.insert(at, fill, '0');
    return text;
}

std::string FormatFixed5(double mhz, bool bZeros) {
    char buf[400];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, mhz, std::chars_format::fixed, 5);
    std::string text = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.00000");
    // printf ignores the '0' flag for inf and nan.
    const bool bFinite = text.find_first_of("in") == std::string::npos;
    return PadTo9(text, bZeros && bFinite);
}

}  // namespace

const std::vector<ProtocolInfo>& ProtocolLinkRates() {
    static const std::vector<ProtocolInfo> table = {
        {" TRIMTALK", {" 9600"}, 0},
        {" TRANSMDS", {" 4800", " 9600", " 19200"}, 1},
        {" HUACE", {" 4800", " 9600", " 19200"}, 1},
        {" TRIMMK3", {" 19200"}, 0},
        {" SOUTH", {" 9600", " 19200"}, 0},
        {" HI-TARGET", {" 4800", " 9600", " 19200"}, 1},
        {" BURN-IN", {}, -1},
        {" TRANSEOT", {" 4800", " 9600", " 19200"}, 1},
        {" SATEL", {" 9600", " 19200"}, 1},
    };
    return table;
}

const std::vector<std::string>& ProtocolNames() {
    static const std::vector<std::string> names = {"TRIMTALK", "TRANSMDS", "HUACE",   "TRIMMK3", "SOUTH",
                                                   "HI-TARGET", "BURN-IN", "TRANSEOT", "SATEL"};
    return names;
}

const std::vector<std::string>& PortRateEntries() {
    static const std::vector<std::string> entries = {" 9600", " 19200", " 38400", " 57600", " 115200"};
    return entries;
}

const std::vector<std::string>& DefaultLinkRateEntries() {
    static const std::vector<std::string> entries = {" 4800", " 9600", " 19200"};
    return entries;
}

const std::vector<std::string>& LinkRateEntriesOf(int protocol) {
    const std::vector<ProtocolInfo>& table = ProtocolLinkRates();
    if (protocol < 0 || static_cast<size_t>(protocol) >= table.size()) return DefaultLinkRateEntries();
    return table[static_cast<size_t>(protocol)].linkRates;
}

const std::vector<std::string>& HighPowerEntries() {
    static const std::vector<std::string> entries = {" 28W", " 25W", " 20W"};
    return entries;
}

const std::vector<std::string>& LowPowerEntries() {
    static const std::vector<std::string> entries = {" 15W", " 10W", " 5W"};
    return entries;
}

std::string PortEntry(unsigned int port) { return " COM" + std::to_string(port); }

int PortOfEntry(const std::string& entryText) {
    const int port = entryText.size() >= 5 ? LeadingInt(entryText.substr(4)) : 0;
    return port > 0 ? port : 0;
}

std::vector<std::string> CurrentChannelEntries(bool chinese) {
    std::vector<std::string> entries;
    for (int i = 1; i <= 8; ++i) entries.push_back((chinese ? " 频道" : " Channel") + std::to_string(i));
    return entries;
}

int ListSelection(int requested, size_t count) {
    if (requested < 0 || count == 0) return -1;
    return static_cast<size_t>(requested) >= count ? static_cast<int>(count) - 1 : requested;
}

void SelectProtocol(RadioParameters& p, int requested) {
    if (requested == p.ProtocolType) return;
    const std::vector<ProtocolInfo>& table = ProtocolLinkRates();
    p.ProtocolType = ListSelection(requested, table.size());
    if (p.ProtocolType < 0) return;
    const ProtocolInfo& info = table[static_cast<size_t>(p.ProtocolType)];
    p.LinkRateEntries = info.linkRates;
    p.LinkBaudRate = info.nDefaultLinkRate;
}

std::string LinkRateText(const RadioParameters& p) {
    if (p.LinkBaudRate < 0 || static_cast<size_t>(p.LinkBaudRate) >= p.LinkRateEntries.size()) return {};
    return p.LinkRateEntries[static_cast<size_t>(p.LinkBaudRate)];
}

double LeadingDouble(const std::string& text) {
    // Find the extent of a decimal number ourselves, so that strtod's extras (hexadecimal,
    // inf, nan) count as "no number" as the rule asks.
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && IsCSpace(text[i])) ++i;
    const size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && IsDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && IsDigit(text[j])) {
            while (j < n && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    const std::string number = text.substr(start, i - start);
    double value = 0.0;
    if (StrtodInCLocale(number, value)) return value;
    const char* first = number.c_str();
    const bool bNegative = *first == '-';
    if (*first == '+' || *first == '-') ++first;
    std::from_chars(first, number.c_str() + number.size(), value);
    return bNegative ? -value : value;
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
        if (value < static_cast<long long>(INT_MIN)) {
            value = static_cast<long long>(INT_MIN) - 1;  // saturated; keep it from growing
        }
    }
    if (bNegative) return value < INT_MIN ? INT_MIN : static_cast<int>(value);
    if (value < -static_cast<long long>(INT_MAX)) return INT_MAX;
    return static_cast<int>(-value);
}

bool IsValidChannelText(const std::string& text) {
    const double x = LeadingDouble(text);
    return x >= kMinFrequency && x <= kMaxFrequency;
}

std::string FormatChannel(double mhz) { return FormatFixed5(mhz, true); }

std::string FormatDefaultChannel(double mhz) { return FormatFixed5(mhz, false); }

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
        if (text.size() - i - 1 < more) return false;
        for (size_t k = 1; k <= more; ++k) {
            const unsigned char b = static_cast<unsigned char>(text[i + k]);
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
        if (c < 0x20 || c == 0x7f) return false;
        // U+0080-U+009F, the C1 controls: a terminal takes U+009B as the start of an escape.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return false;
    }
    return IsUtf8(text) && IsWholeInGbk(text);
}

std::string TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

int LinkRateCode(const std::string& entryText) {
    const int rate = LeadingInt(entryText);
    switch (rate) {
    case 4800: return 1;
    case 9600: return 2;
    case 19200: return 3;
    default: return rate;
    }
}
