// The Win32 host's desktop services: the system's message box and file dialogs, and
// ShellExecuteW for addresses.
#pragma once

#include <string>

#include "kit/UIDesktopBase.h"

class CWin32Desktop : public CUIDesktopBase {
public:
    explicit CWin32Desktop(IPlatform& platform) : CUIDesktopBase(platform) {}

protected:
    int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    bool ShowFileDialog(WindowImplBase* owner, bool save, const std::string& title, const TFileFilter& filter,
                        const std::string& startFolder, std::string& path) override;
    bool OpenUrlNow(const std::string& url) override;
    // The system's dialogs speak the system's language; the language kept by the base is that
    // of the save dialog's own questions (see ShowFileDialog).
    void ApplyDialogLanguage(const std::string&) override {}
};
