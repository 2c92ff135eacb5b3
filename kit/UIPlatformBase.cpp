/*
 * Carries a quit from any thread to the UI thread, and passes queued calls through to m_calls.
 */
#include "UIPlatformBase.h"

#include <utility>

CUIPlatformBase::CUIPlatformBase() : m_calls([this] { WakeForCalls(); }) {}

CUIPlatformBase::~CUIPlatformBase() = default;

void CUIPlatformBase::PostQuit(int code) {
    if (!IsUiThread()) {
        RunOnUiThread([this, code] { PostQuit(code); }, false);
        return;
    }
    m_nQuitCode = code;
    // Set before EndLoops, because the loops look at IsQuitPosted.
    m_bQuit = true;
    EndLoops();
}

int CUIPlatformBase::TakeQuit() {
    // Cleared so that a later loop can run.
    m_bQuit = false;
    return m_nQuitCode;
}

void CUIPlatformBase::RunOnUiThread(std::function<void()> fn, bool wait) { m_calls.Run(std::move(fn), wait); }

void CUIPlatformBase::ProcessPendingCalls() { m_calls.RunPending(); }
