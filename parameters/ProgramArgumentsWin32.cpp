#include "ProgramArguments.h"

#include <windows.h>
#include <shellapi.h>

#include "TextCodec.h"

namespace {

// Whether every surrogate of text is half of a pair.
bool IsWholeUtf16(const wchar_t* text) {
    for (const wchar_t* p = text; *p; ++p) {
        if (*p >= 0xD800 && *p <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) ++p;
        else if (*p >= 0xD800 && *p <= 0xDFFF) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, const char* const* argv, bool* pAllText) {
    if (pAllText) *pAllText = true;
    int n = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
    // Without the wide command line (no memory), the narrow one is all there is.
    if (!wide) return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
    std::vector<std::string> args;
    for (int i = 1; i < n; ++i) {
        if (pAllText && !IsWholeUtf16(wide[i])) *pAllText = false;
        args.push_back(Utf16ToUtf8(wide[i]));
    }
    LocalFree(wide);
    return args;
}
