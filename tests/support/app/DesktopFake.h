// A scripted stand-in for the desktop services: records every message box, file dialog and
// address request, and answers file dialogs from a queue. Thread-safe (the firmware worker
// asks for its file from its own thread).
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
    };

    // Installs itself as the desktop services override; removes itself on destruction.
    CDesktopFake();
    ~CDesktopFake() override;

    // The next file dialog returns this path (an empty string means: cancelled).
    void QueueFileAnswer(const std::string& path);

    void MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    bool ChooseFile(WindowImplBase* owner, bool save, const std::string& title,
                    const TFileFilter& filter, const std::string& startFolder,
                    std::string& path) override;
    bool OpenUrl(const std::string& url) override;

    std::vector<MessageBoxCall> MessageBoxes() const;
    std::vector<FileDialogCall> FileDialogs() const;
    std::vector<std::string> Urls() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::deque<std::string> m_fileAnswers;
    std::vector<MessageBoxCall> m_boxes;
    std::vector<FileDialogCall> m_dialogs;
    std::vector<std::string> m_urls;
};
