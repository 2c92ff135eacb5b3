// The start folder's facts on Windows: the module's path, a probe file for the user's rights
// (the folder's attributes say nothing about them), the shell's documents folder.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "parameters/TextCodec.h"
#include "ui/StartFolder.h"

namespace {

std::string WithSeparator(const std::wstring& folder) {
    if (folder.empty()) return {};
    const std::string utf8 = Utf16ToUtf8(folder);
    return utf8.back() == '\\' || utf8.back() == '/' ? utf8 : utf8 + "\\";
}

}  // namespace

std::string ProgramFolder() {
    wchar_t exe[MAX_PATH * 4] = {};
    const DWORD n = GetModuleFileNameW(nullptr, exe, static_cast<DWORD>(std::size(exe)));
    if (n == 0 || n >= std::size(exe)) return {};
    return FolderOfFile(Utf16ToUtf8(std::wstring(exe, n)));
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Utf8ToUtf16(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsWritableFolder(const std::string& folder) {
    // A file that may be made there is gone again when its handle closes.
    const std::wstring probe = Utf8ToUtf16(folder) + L"~quorin-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    const HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

std::string DocumentsFolder() {
    wchar_t path[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path))) return WithSeparator(path);
    // Without one, the host starts the dialog where the system likes.
    return {};
}
