// What every host's platform does alike: the UI thread, the posted quit and its code, and the
// calls other threads hand to the UI thread. A host adds its loops, windows, images and
// desktop services, and two hooks: the wake-up of its loop for queued calls, and the end of
// the loops that run when a quit is posted.
#pragma once

#include <atomic>
#include <functional>

#include "UICallQueue.h"
#include "UIPlatform.h"

class CUIPlatformBase : public IPlatform {
public:
    void PostQuit(int code) final;
    bool IsQuitPosted() const final { return m_bQuit.load(); }
    void RunOnUiThread(std::function<void()> fn, bool wait) final;
    bool IsUiThread() const final { return m_calls.IsUiThread(); }
    void ProcessPendingCalls() final;

protected:
    // Made on the thread that becomes the UI thread.
    CUIPlatformBase();
    ~CUIPlatformBase() override;

    // From any thread, at most once until ProcessPendingCalls runs: have the UI thread's loop
    // call ProcessPendingCalls soon. Must not block.
    virtual void WakeForCalls() = 0;
    // On the UI thread, right after a quit was posted: end every loop that runs (they look at
    // IsQuitPosted) and cancel the system's dialogs.
    virtual void EndLoops() = 0;

    // The message loop's end: takes the posted quit, as GetMessage takes WM_QUIT, and
    // returns its code.
    int TakeQuit();
    // A host calls it first in its destructor, before its wake-up target goes away: from then
    // on no call is queued, and callers still waiting are let go.
    void CloseCalls() { m_calls.Close(); }

private:
    CUICallQueue m_calls;
    std::atomic<bool> m_bQuit{false};
    int m_nQuitCode = 0;  // UI thread only
};
