#include "ShownText.h"

#include <cstdio>

namespace {

// The length of the UTF-8 sequence that starts at text[i]; 0 when the bytes there are none.
size_t Utf8SequenceLength(const std::string& text, size_t i) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    unsigned int code = 0;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        code = (code << 6) | (c & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
    const unsigned int least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

void AppendHex(std::string& out, unsigned char c) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    out += hex;
}

}  // namespace

std::string ShownText(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size();) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        const size_t length = Utf8SequenceLength(value, i);
        // U+0080 to U+009F are C2 80 to C2 9F: the C1 controls, CSI (U+009B) among them.
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(value[i + 1]) <= 0x9F;
        if (length == 0 || c1 || c < 0x20 || c == 0x7F) {
            for (size_t k = 0; k < (c1 ? 2u : 1u); ++k) AppendHex(out, static_cast<unsigned char>(value[i + k]));
            i += c1 ? 2 : 1;
        } else {
            out.append(value, i, length);
            i += length;
        }
    }
    return out;
}
