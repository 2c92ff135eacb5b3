// The Qt platform object (internal to kit/qt and its tests).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/UIPlatform.h"

class QEventLoop;
class QTranslator;
class CQtPlatform;

class CQtDesktop : public IDesktopServices {
public:
    explicit CQtDesktop(CQtPlatform& platform);
    ~CQtDesktop() override;
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    bool ChooseFile(WindowImplBase* owner, bool save, const std::string& title,
                    const TFileFilter& filter, const std::string& startFolder,
                    std::string& path) override;
    bool OpenUrl(const std::string& url) override;
    // Installs Qt's own translation of the locale (none for English).
    void SetDialogLanguage(const std::string& locale) override;

    // The question of the save dialog before a new file is created, in the dialogs' language.
    QString CreatePrompt() const;

private:
    CQtPlatform& m_platform;
    std::unique_ptr<QTranslator> m_pTranslator;
    bool m_bChinese = false;
};

class CQtPlatform : public IPlatform {
public:
    CQtPlatform();
    ~CQtPlatform() override;

    std::unique_ptr<IWindowHost> CreateHost(WindowImplBase* window, WindowImplBase* owner) override;
    int MessageLoop() override;
    void ModalLoop(const std::function<bool()>& done) override;
    void PostQuit(int code) override;
    bool IsQuitPosted() const override { return m_bQuit.load(); }
    void RunOnUiThread(std::function<void()> fn, bool wait) override;
    bool IsUiThread() const override { return std::this_thread::get_id() == m_uiThread; }
    void ProcessPendingCalls() override;
    std::shared_ptr<IUIImage> DecodeImage(const unsigned char* data, size_t size, UIColor mask) override;
    IDesktopServices& Desktop() override { return m_desktop; }

    // Lets the loops look at their end conditions again (a window went away).
    void WakeLoops();

private:
    struct TCallState {
        std::mutex mutex;
        std::condition_variable cv;
        bool bDone = false;
    };
    struct TCall {
        std::function<void()> fn;
        std::shared_ptr<TCallState> state;  // null for a posted call
    };
    struct TLoop {
        QEventLoop* pLoop = nullptr;
        const std::function<bool()>* pDone = nullptr;  // null for the message loop
    };

    void CheckLoops();
    static void Release(const std::shared_ptr<TCallState>& state);

    const std::thread::id m_uiThread;
    CQtDesktop m_desktop{*this};
    std::unique_ptr<QObject> m_pInvoker;  // lives in the UI thread; queued wake-ups target it

    std::atomic<bool> m_bQuit{false};
    int m_nQuitCode = 0;
    std::vector<TLoop> m_loops;  // UI thread only

    std::mutex m_mutex;  // guards the three below
    std::deque<TCall> m_calls;
    bool m_bWakePosted = false;
    bool m_bClosed = false;
};
