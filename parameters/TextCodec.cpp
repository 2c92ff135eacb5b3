#include "TextCodec.h"

#include <cerrno>

#include <iconv.h>

namespace {

// One conversion descriptor, closed with its owner.
class CIconv {
public:
    CIconv(const char* to, const char* from) : m_h(iconv_open(to, from)) {}
    ~CIconv() {
        if (Valid()) iconv_close(m_h);
    }
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;

    bool Valid() const { return m_h != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of [in, in + left) as it can, appending to out. Returns the errno of
    // the stop (0 when everything was converted).
    int Convert(const char*& in, size_t& left, std::string& out) {
        char buf[256];
        while (left > 0) {
            char* pIn = const_cast<char*>(in);
            char* pOut = buf;
            size_t room = sizeof buf;
            const size_t r = iconv(m_h, &pIn, &left, &pOut, &room);
            out.append(buf, static_cast<size_t>(pOut - buf));
            in = pIn;
            if (r != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            return errno;
        }
        return 0;
    }

    void Reset() { iconv(m_h, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t m_h;
};

// Length of the UTF-8 sequence that starts with lead byte c when the following bytes are
// continuation bytes; 1 for a byte that cannot start one.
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

}  // namespace

std::string Utf8ToGbk(const std::string& utf8) {
    CIconv cd("GBK", "UTF-8");
    std::string out;
    if (!cd.Valid()) {
        // No converter: keep ASCII, mark the rest.
        for (size_t i = 0; i < utf8.size(); i += Utf8SequenceLength(utf8.data() + i, utf8.size() - i))
            out += static_cast<unsigned char>(utf8[i]) < 0x80 ? utf8[i] : '?';
        return out;
    }
    const char* in = utf8.data();
    size_t left = utf8.size();
    while (left > 0) {
        if (cd.Convert(in, left, out) == 0) break;
        // A character GBK cannot hold, or bytes that are not UTF-8: one '?' per character.
        const size_t skip = Utf8SequenceLength(in, left);
        out += '?';
        in += skip;
        left -= skip;
        cd.Reset();
    }
    return out;
}

bool IsWholeInGbk(const std::string& utf8) {
    CIconv cd("GBK", "UTF-8");
    std::string out;
    if (!cd.Valid()) {
        // No converter: only ASCII is known to come through.
        for (char c : utf8)
            if (static_cast<unsigned char>(c) >= 0x80) return false;
        return true;
    }
    const char* in = utf8.data();
    size_t left = utf8.size();
    return cd.Convert(in, left, out) == 0;
}

size_t GbkByteLength(const std::string& utf8) {
    // ASCII and the unified ideographs of U+4E00 to U+9FA5 (all of which GBK holds, in two
    // bytes) are counted without a converter: the window measures its captions at start, and
    // opening one maps the GBK module and its tables for nothing. Any other text is converted.
    size_t bytes = 0;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const size_t n = Utf8SequenceLength(utf8.data() + i, utf8.size() - i);
        if (c < 0x80) {
            bytes += 1;
        } else if (n == 3) {
            const unsigned cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                                (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
            if (cp < 0x4E00 || cp > 0x9FA5) return Utf8ToGbk(utf8).size();
            bytes += 2;
        } else {
            return Utf8ToGbk(utf8).size();
        }
        i += n;
    }
    return bytes;
}

std::string CutToGbkBytes(const std::string& utf8, size_t maxBytes) {
    CIconv cd("GBK", "UTF-8");
    size_t used = 0;
    size_t at = 0;
    std::string one;
    while (at < utf8.size()) {
        const size_t n = Utf8SequenceLength(utf8.data() + at, utf8.size() - at);
        // Each character on its own: its GBK size, or 1 for the '?' that stands for it.
        size_t bytes = 1;
        if (cd.Valid() && static_cast<unsigned char>(utf8[at]) >= 0x80) {
            const char* in = utf8.data() + at;
            size_t left = n;
            one.clear();
            if (cd.Convert(in, left, one) == 0 && !one.empty()) bytes = one.size();
            cd.Reset();
        }
        if (used + bytes > maxBytes) break;
        used += bytes;
        at += n;
    }
    return utf8.substr(0, at);
}

std::string GbkToUtf8(const std::string& gbk) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    CIconv cd("UTF-8", "GBK");
    std::string out;
    if (!cd.Valid()) {
        for (char c : gbk) {
            if (static_cast<unsigned char>(c) < 0x80) out += c;
            else out += kReplacement;
        }
        return out;
    }
    const char* in = gbk.data();
    size_t left = gbk.size();
    while (left > 0) {
        if (cd.Convert(in, left, out) == 0) break;
        // Skip one byte only, so that an ASCII byte after a stray lead byte survives.
        out += kReplacement;
        ++in;
        --left;
        cd.Reset();
    }
    return out;
}
