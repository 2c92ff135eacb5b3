// The GBK code page (936) through the system's converters, one character at a time so that
// a character that does not convert costs that one character only, as with iconv on Linux.
#include "TextCodec.h"

#include <windows.h>

namespace {

constexpr UINT kGbk = 936;
constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Length of the UTF-8 sequence that starts at p when the following bytes are continuation
// bytes; 1 for a byte that cannot start one.
size_t Utf8SequenceLength(const char* p, size_t left) {
    const unsigned char c = static_cast<unsigned char>(p[0]);
    size_t n = 1;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) n = 3;
    else if (c >= 0xF0 && c <= 0xF4) n = 4;
    if (n > left) return 1;
    for (size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80) return 1;
    return n;
}

// One UTF-8 sequence as UTF-16 (one or two units); false when it is not valid UTF-8.
bool DecodeOne(const char* p, size_t n, wchar_t (&out)[2], int& units) {
    units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, p, static_cast<int>(n), out, 2);
    return units > 0;
}

void AppendUtf8(std::string& out, const wchar_t* w, int units) {
    char buf[8];
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, units, buf, sizeof buf, nullptr, nullptr);
    if (n > 0) out.append(buf, static_cast<size_t>(n));
    else out += kReplacement;
}


// The GBK bytes of the one character at p (n bytes of UTF-8) into out; false for a character
// GBK cannot hold or bytes that are not UTF-8.
bool ConvertOne(const char* p, size_t n, std::string& out) {
    if (n == 1 && static_cast<unsigned char>(p[0]) < 0x80) {
        out.assign(1, p[0]);
        return true;
    }
    wchar_t w[2];
    int units = 0;
    char gbk[4];
    BOOL bDefault = FALSE;
    int m = 0;
    if (n > 1 && DecodeOne(p, n, w, units))
        m = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, w, units, gbk, sizeof gbk, nullptr, &bDefault);
    if (m <= 0 || bDefault) return false;
    out.assign(gbk, static_cast<size_t>(m));
    return true;
}

// The GBK bytes of the one character at p, or "?" for one that does not convert.
std::string OneToGbk(const char* p, size_t n) {
    std::string out;
    return ConvertOne(p, n, out) ? out : std::string("?");
}

}  // namespace

std::string Utf8ToGbk(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = Utf8SequenceLength(utf8.data() + i, utf8.size() - i);
        out += OneToGbk(utf8.data() + i, n);
        i += n;
    }
    return out;
}

std::string CutToGbkBytes(const std::string& utf8, size_t maxBytes) {
    size_t used = 0;
    size_t at = 0;
    while (at < utf8.size()) {
        const size_t n = Utf8SequenceLength(utf8.data() + at, utf8.size() - at);
        const size_t bytes = OneToGbk(utf8.data() + at, n).size();
        if (used + bytes > maxBytes) break;
        used += bytes;
        at += n;
    }
    return utf8.substr(0, at);
}

bool IsWholeInGbk(const std::string& utf8) {
    std::string one;
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = Utf8SequenceLength(utf8.data() + i, utf8.size() - i);
        if (!ConvertOne(utf8.data() + i, n, one)) return false;
        i += n;
    }
    return true;
}

size_t GbkByteLength(const std::string& utf8) { return Utf8ToGbk(utf8).size(); }

std::string GbkToUtf8(const std::string& gbk) {
    std::string out;
    for (size_t i = 0; i < gbk.size();) {
        const unsigned char c = static_cast<unsigned char>(gbk[i]);
        if (c < 0x80) {
            out += gbk[i++];
            continue;
        }
        // A lead byte and its trail byte; 0x80 and 0xFF lead nothing in GBK.
        wchar_t w[2];
        int units = 0;
        if (c >= 0x81 && c <= 0xFE && i + 1 < gbk.size())
            units = MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, gbk.data() + i, 2, w, 2);
        // The system maps some unassigned pairs to the private use area; iconv refuses them.
        if (units == 1 && !(w[0] >= 0xE000 && w[0] <= 0xF8FF)) {
            AppendUtf8(out, w, units);
            i += 2;
            continue;
        }
        // Skip one byte only, so that an ASCII byte after a stray lead byte survives.
        out += kReplacement;
        ++i;
    }
    return out;
}

std::wstring Utf8ToUtf16(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Utf16ToUtf8(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    const int len = static_cast<int>(utf16.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), len, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, utf16.data(), len, out.data(), n, nullptr, nullptr);
    return out;
}
