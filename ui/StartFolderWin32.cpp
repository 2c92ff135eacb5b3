// The start folder's facts on Windows: the file's attributes, the shell's documents folder.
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

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Utf8ToUtf16(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string DocumentsFolder() {
    wchar_t path[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path))) return WithSeparator(path);
    // Without one, the host starts the dialog where the system likes.
    return {};
}
