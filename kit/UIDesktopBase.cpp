/*
 * Runs a hook directly when already on the UI thread, otherwise through RunOnUiThread, whose last
 * argument says whether to wait. Calls that wait can capture by reference, because the caller's
 * frame stays until they finish.
 */
#include "UIDesktopBase.h"

int CUIDesktopBase::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    if (!m_platform.IsUiThread()) {
        // Preset, so the caller still gets a valid answer if the lambda is not run.
        int answer = DefaultMessageBoxAnswer(flags);
        m_platform.RunOnUiThread([&] { answer = ShowMessageBox(text, caption, flags); }, true);
        return answer;
    }
    return ShowMessageBox(text, caption, flags);
}

bool CUIDesktopBase::ChooseFile(WindowImplBase* owner, bool save, const std::string& title,
                                const TFileFilter& filter, const std::string& startFolder, std::string& path) {
    if (!m_platform.IsUiThread()) {
        bool result = false;
        m_platform.RunOnUiThread([&] { result = ShowFileDialog(owner, save, title, filter, startFolder, path); },
                                 true);
        return result;
    }
    return ShowFileDialog(owner, save, title, filter, startFolder, path);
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
    // Matches by prefix: "zh-CN" and "zh_TW" count, "en" does not.
    m_bChinese = locale.rfind("zh", 0) == 0;
    ApplyDialogLanguage(locale);
}
