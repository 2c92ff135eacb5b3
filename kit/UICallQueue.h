// The calls that other threads hand to the UI thread, in the order they came: the shared half
// of IPlatform::RunOnUiThread and ProcessPendingCalls. The host's part is the wake-up: it asks
// its loop to call RunPending on the UI thread soon.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CUICallQueue {
public:
    // Made on the UI thread. wake is called from any thread, under the queue's lock, at most
    // once between two RunPending calls; it must not block nor call back into the queue.
    explicit CUICallQueue(std::function<void()> wake);
    // Closes the queue (see Close).
    ~CUICallQueue();
    CUICallQueue(const CUICallQueue&) = delete;
    CUICallQueue& operator=(const CUICallQueue&) = delete;

    bool IsUiThread() const { return std::this_thread::get_id() == m_uiThread; }
    // As IPlatform::RunOnUiThread: wait blocks the caller until fn has run; on the UI thread
    // with wait, fn runs at once. Once the queue is closed nothing is queued any more.
    void Run(std::function<void()> fn, bool wait);
    // Runs the queued calls on the UI thread (does nothing on another).
    void RunPending();
    // Queues nothing from now on and lets the callers that still wait go; their calls no
    // longer run. A host calls it before its wake-up target goes away.
    void Close();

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
    static void Release(const std::shared_ptr<TCallState>& state);

    const std::thread::id m_uiThread;
    const std::function<void()> m_fnWake;

    std::mutex m_mutex;  // guards the three below
    std::deque<TCall> m_calls;
    bool m_bWakePosted = false;
    bool m_bClosed = false;
};
