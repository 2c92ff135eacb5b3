#include "UIDesktopBase.h"

namespace {

int g_nOpenDialogs = 0;  // UI thread only

class COpenDialog {
public:
    COpenDialog() { ++g_nOpenDialogs; }
    ~COpenDialog() { --g_nOpenDialogs; }
    COpenDialog(const COpenDialog&) = delete;
    COpenDialog& operator=(const COpenDialog&) = delete;
};

}  // namespace

bool IsDesktopDialogOpen() { return g_nOpenDialogs > 0; }

int CUIDesktopBase::ShowCountedMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    const COpenDialog open;
    return ShowMessageBox(text, caption, flags);
}

bool CUIDesktopBase::ShowCountedFileDialog(WindowImplBase* owner, bool save, const std::string& title,
                                           const TFileFilter& filter, const std::string& startFolder, std::string& path) {
    const COpenDialog open;
    return ShowFileDialog(owner, save, title, filter, startFolder, path);
}

int CUIDesktopBase::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    if (!m_platform.IsUiThread()) {
        int answer = DefaultMessageBoxAnswer(flags);
        m_platform.RunOnUiThread([&] { answer = ShowCountedMessageBox(text, caption, flags); }, true);
        return answer;
    }
    return ShowCountedMessageBox(text, caption, flags);
}

bool CUIDesktopBase::ChooseFile(WindowImplBase* owner, bool save, const std::string& title,
                                const TFileFilter& filter, const std::string& startFolder, std::string& path) {
    if (!m_platform.IsUiThread()) {
        bool result = false;
        m_platform.RunOnUiThread([&] { result = ShowCountedFileDialog(owner, save, title, filter, startFolder, path); },
                                 true);
        return result;
    }
    return ShowCountedFileDialog(owner, save, title, filter, startFolder, path);
}

bool CUIDesktopBase::OpenUrl(const std::string& url) {
    if (!m_platform.IsUiThread()) {
        // Nobody waits here, so url is captured by copy; true means only that the request was
        // passed on.
        m_platform.RunOnUiThread([this, url] { OpenUrlNow(url); }, false);
        return true;
    }
    return OpenUrlNow(url);
}

void CUIDesktopBase::SetDialogLanguage(const std::string& locale) {
    if (!m_platform.IsUiThread()) {
        m_platform.RunOnUiThread([&] { SetDialogLanguage(locale); }, true);
        return;
    }
    m_language = locale.rfind("zh", 0) == 0 ? Language::Chinese : Language::English;
    ApplyDialogLanguage(locale);
}
