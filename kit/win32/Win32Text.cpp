/*
 * Converts between UTF-8 and UTF-16 by asking the system for the length first and then filling a
 * string of that size; a failed count gives an empty string.
 */
#include "kit/win32/Win32Text.h"

#include "kit/win32/Win32Api.h"

std::wstring WideText(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Utf8Text(const wchar_t* wide, int length) {
    if (!wide) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide, length, out.data(), n, nullptr, nullptr);
    // With length -1 the count includes the zero: L"ab" gives 3, cut to 2.
    if (length < 0 && !out.empty()) out.pop_back();  // the terminating zero
    return out;
}
