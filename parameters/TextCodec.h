// The tool's narrow encoding is the GBK code page: the program keeps UTF-8 internally and
// converts at the edges that count bytes (caption widths) or store bytes (config files).
#pragma once

#include <string>

// Length of a UTF-8 text in GBK bytes (ASCII 1, a Chinese character 2; a character GBK
// cannot hold counts 1, as the replacement '?').
size_t GbkByteLength(const std::string& utf8);
// UTF-8 to GBK; characters GBK cannot hold become '?'.
std::string Utf8ToGbk(const std::string& utf8);
// Whether a text is UTF-8 whose every character has a GBK form, so that Utf8ToGbk loses
// nothing (an emoji, a bidi override or a C1 control would become '?').
bool IsWholeInGbk(const std::string& utf8);
// The longest beginning of a UTF-8 text whose GBK form takes at most maxBytes, cut between
// characters (a Chinese character is 2 bytes, so a cut never leaves half of one).
std::string CutToGbkBytes(const std::string& utf8, size_t maxBytes);
// GBK to UTF-8; invalid bytes become U+FFFD.
std::string GbkToUtf8(const std::string& gbk);

#ifdef _WIN32
// The system's own text on Windows is UTF-16 (file names, registry, window texts). Bytes that
// are not UTF-8 become U+FFFD; unpaired surrogates become U+FFFD on the way back.
std::wstring Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::wstring& utf16);
#endif
