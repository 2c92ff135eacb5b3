/*
 * Writes to the standard handle if the process has one, else attaches to the parent's console and
 * opens its output. The kind of handle then decides between UTF-16 and plain bytes, and a partial
 * write counts as failure.
 */
#include "kit/win32/Win32Console.h"

#include "kit/win32/Win32Api.h"
#include "kit/win32/Win32Text.h"

bool WriteToParentConsole(const std::string& sUtf8, bool bError) {
    HANDLE hOut = GetStdHandle(bError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    HANDLE hOwned = nullptr;
    if (hOut == nullptr || hOut == INVALID_HANDLE_VALUE) {
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
        hOwned = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr);
        if (hOwned == INVALID_HANDLE_VALUE) return false;
        hOut = hOwned;
    }
    bool bOk = false;
    DWORD mode = 0;
    // Succeeds only for a console handle, which makes it the test for redirected output.
    if (GetConsoleMode(hOut, &mode)) {
        // A console shows UTF-16 whatever its code page: the Chinese texts stay readable.
        const std::wstring wide = WideText(sUtf8);
        DWORD written = 0;
        bOk = WriteConsoleW(hOut, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) &&
              written == wide.size();
    } else {
        // A file or a pipe gets the UTF-8 bytes.
        DWORD written = 0;
        bOk = WriteFile(hOut, sUtf8.data(), static_cast<DWORD>(sUtf8.size()), &written, nullptr) &&
              written == sUtf8.size();
    }
    // Only the handle opened here is closed; the standard one belongs to the process.
    if (hOwned) CloseHandle(hOwned);
    return bOk;
}
