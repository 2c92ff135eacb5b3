// The system's message box and file dialogs, and ShellExecuteW for addresses.
#include "kit/win32/Win32Desktop.h"

#include <iterator>
#include <string>

#include "kit/KitTexts.h"
#include "kit/WindowImplBase.h"
#include "kit/win32/Win32Api.h"
#include "kit/win32/Win32Text.h"
#include "kit/win32/Win32WindowHost.h"

namespace {

HWND OwnerHandle(WindowImplBase* owner) {
    if (!owner) return nullptr;
    auto* host = dynamic_cast<CWin32WindowHost*>(owner->GetHost());
    return host && !host->IsDestroyed() ? host->Handle() : nullptr;
}

// The window a dialog belongs to, so that it stays above it: the owner's while it takes input
// (a disabled one would leave the dialog without input), else the UI thread's active window
// (the kit window in front); null when the program shows none.
HWND DialogOwner(WindowImplBase* owner) {
    HWND h = OwnerHandle(owner);
    if (h && IsWindowEnabled(h)) return h;
    return GetActiveWindow();
}

}  // namespace

int CWin32Desktop::ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    // The kit's flags and answers are the system's values.
    const UINT type = flags & (MB_TYPEMASK | MB_ICONMASK | MB_DEFMASK);
    const int answer = MessageBoxW(DialogOwner(nullptr), WideText(text).c_str(), WideText(caption).c_str(), type);
    return answer != 0 ? answer : DefaultMessageBoxAnswer(flags);
}

bool CWin32Desktop::ShowFileDialog(WindowImplBase* owner, bool save, const std::string& title,
                                   const TFileFilter& filter, const std::string& startFolder, std::string& path) {
    // "Name\0Pattern\0\0"
    std::wstring filterText = WideText(filter.sName) + L'\0' + WideText(filter.sPattern) + L'\0' + L'\0';
    const std::wstring titleText = WideText(title);
    // Without a folder the system picks one (the last one used, else the documents).
    const std::wstring folder = WideText(startFolder);
    wchar_t file[MAX_PATH * 4] = {};
    if (save) {
        const std::wstring suggested = WideText(path);
        if (suggested.size() < std::size(file)) suggested.copy(file, suggested.size());
    }
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = DialogOwner(owner);
    ofn.lpstrFilter = filterText.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = static_cast<DWORD>(std::size(file));
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrTitle = titleText.c_str();
    // Open: only an existing file in an existing folder. Save: ask before overwriting an
    // existing file and before creating a new one; unusual names are not refused. With a save
    // name the questions are asked here, about the name the file is saved under (the
    // system's would ask about the typed one), and No brings the dialog back.
    const bool ownQuestions = save && filter.fnSaveName;
    ofn.Flags = save ? (OFN_READONLY | OFN_NOVALIDATE | (ownQuestions ? 0 : OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT))
                     : (OFN_READONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
    for (;;) {
        const BOOL ok = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
        if (!ok || file[0] == 0) return false;
        if (!ownQuestions) {
            path = Utf8Text(file);
            return true;
        }
        const std::string named = filter.fnSaveName(Utf8Text(file));
        const std::wstring wide = WideText(named);
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
        std::wstring question;
        if (exists) {
            const size_t slash = wide.find_last_of(L"\\/");
            const std::wstring name = slash == std::wstring::npos ? wide : wide.substr(slash + 1);
            question = WideText(FormatText(Text(KitText::ReplaceFileQuestion, DialogLanguage()), Utf8Text(name.c_str()).c_str()));
        } else {
            question = WideText(CreateFileQuestion(DialogLanguage()));
        }
        const UINT type = MB_YESNO | (exists ? MB_ICONWARNING | MB_DEFBUTTON2 : MB_ICONQUESTION);
        if (MessageBoxW(ofn.hwndOwner, question.c_str(), titleText.c_str(), type) == IDYES) {
            path = named;
            return true;
        }
    }
}

bool CWin32Desktop::OpenUrlNow(const std::string& url) {
    // The handler is started on its own; nothing here waits for it.
    const auto r = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", WideText(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return r > 32;
}
