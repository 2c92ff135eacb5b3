// What every host's desktop services do alike: a call from another thread is carried out on
// the UI thread while the caller waits (an address is opened without waiting), and the
// dialogs' language is kept. A host shows its dialogs in the four hooks, on the UI thread.
#pragma once

#include <string>

#include "UIPlatform.h"

// Whether one of the desktop services' dialogs is open now (UI thread). The system's modality
// holds off only the mouse and the keyboard; assistive technology would still reach the
// windows' controls, which refuse it meanwhile (CAccessibilityUI).
bool IsDesktopDialogOpen();

class CUIDesktopBase : public IDesktopServices {
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) final;
    bool ChooseFile(WindowImplBase* owner, bool save, const std::string& title, const TFileFilter& filter,
                    const std::string& startFolder, std::string& path) final;
    bool OpenUrl(const std::string& url) final;
    void SetDialogLanguage(const std::string& locale) final;

protected:
    // The platform whose UI thread the dialogs run on; it outlives the services.
    explicit CUIDesktopBase(IPlatform& platform) : m_platform(platform) {}

    // The hooks, each on the UI thread, with the meaning of the calls above.
    virtual int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
    virtual bool ShowFileDialog(WindowImplBase* owner, bool save, const std::string& title,
                                const TFileFilter& filter, const std::string& startFolder, std::string& path) = 0;
    virtual bool OpenUrlNow(const std::string& url) = 0;
    // After the language was taken (DialogLanguage tells it): the host's own translation, if any.
    virtual void ApplyDialogLanguage(const std::string& locale) = 0;

    IPlatform& Platform() const { return m_platform; }
    // The language the dialogs' own questions are asked in (UI thread).
    Language DialogLanguage() const { return m_language; }

private:
    // The hooks, counted open while they run.
    int ShowCountedMessageBox(const std::string& text, const std::string& caption, unsigned flags);
    bool ShowCountedFileDialog(WindowImplBase* owner, bool save, const std::string& title, const TFileFilter& filter,
                               const std::string& startFolder, std::string& path);

    IPlatform& m_platform;
    Language m_language = Language::English;
};
