// A scripted stand-in for the desktop services: records every message box, file dialog,
// address request and dialog language, and answers message boxes and file dialogs from
// queues. Thread-safe (the firmware worker asks for its file from its own thread).
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "kit/UIPlatform.h"

class CDesktopFake : public IDesktopServices {
public:
    struct MessageBoxCall {
        std::string sText;
        std::string sCaption;
        unsigned nFlags = 0;
    };
    struct FileDialogCall {
        bool bSave = false;
        std::string sTitle;
        TFileFilter filter;
        std::string sStartFolder;
        std::string sSuggestedName;  // the path given on entry
    };

    // Installs itself as the desktop services override; removes itself on destruction.
    CDesktopFake();
    ~CDesktopFake() override;

    // The next file dialog returns this path (an empty string means: cancelled). A save
    // dialog returns it under the filter's save name, as the real one does.
    void QueueFileAnswer(const std::string& path);
    // The next message box returns this button (UIID_*); without one queued a box takes its
    // default button, as Enter does.
    void QueueMessageBoxAnswer(int answer);

    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    bool ChooseFile(WindowImplBase* owner, bool save, const std::string& title,
                    const TFileFilter& filter, const std::string& startFolder,
                    std::string& path) override;
    bool OpenUrl(const std::string& url) override;
    void SetDialogLanguage(const std::string& locale) override;

    std::vector<MessageBoxCall> MessageBoxes() const;
    std::vector<FileDialogCall> FileDialogs() const;
    std::vector<std::string> Urls() const;
    // Every dialog language set, in order.
    std::vector<std::string> DialogLanguages() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::deque<std::string> m_fileAnswers;
    std::deque<int> m_boxAnswers;
    std::vector<MessageBoxCall> m_boxes;
    std::vector<FileDialogCall> m_dialogs;
    std::vector<std::string> m_urls;
    std::vector<std::string> m_languages;
};
