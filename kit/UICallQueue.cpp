#include "UICallQueue.h"

#include <utility>

CUICallQueue::CUICallQueue(std::function<void()> wake)
    : m_uiThread(std::this_thread::get_id()), m_fnWake(std::move(wake)) {}

CUICallQueue::~CUICallQueue() { Close(); }

void CUICallQueue::Close() {
    std::deque<TCall> abandoned;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bClosed = true;
        abandoned.swap(m_calls);
    }
    for (TCall& call : abandoned) Release(call.state);
}

void CUICallQueue::Release(const std::shared_ptr<TCallState>& state) {
    if (!state) return;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->bDone = true;
    }
    state->cv.notify_all();
}

void CUICallQueue::Run(std::function<void()> fn, bool wait) {
    if (!fn) return;
    if (wait && IsUiThread()) {
        fn();
        return;
    }
    std::shared_ptr<TCallState> state = wait ? std::make_shared<TCallState>() : nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bClosed) return;  // the platform is going away: nothing runs any more
        m_calls.push_back({std::move(fn), state});
        if (!m_bWakePosted) {
            m_bWakePosted = true;
            m_fnWake();
        }
    }
    if (!state) return;
    std::unique_lock<std::mutex> lock(state->mutex);
    state->cv.wait(lock, [&] { return state->bDone; });
}

void CUICallQueue::RunPending() {
    if (!IsUiThread()) return;
    {
        // Calls queued from now on post a wake-up of their own, so that a call that runs a
        // nested loop does not hold up the ones behind it.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bWakePosted = false;
    }
    for (;;) {
        TCall call;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_calls.empty()) return;
            call = std::move(m_calls.front());
            m_calls.pop_front();
        }
        call.fn();
        Release(call.state);
    }
}
