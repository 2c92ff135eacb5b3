#include "ui/OperationRunner.h"

#include <chrono>

#include <pthread.h>

#include "kit/UIPlatform.h"

bool COperationRunner::RunOnUi(const std::function<void()>& fn) {
    if (m_bStop) return false;
    bool ran = false;
    auto guarded = [&] {
        if (m_bStop) return;
        fn();
        ran = true;
    };
    IPlatform* platform = GetUIPlatform();
    if (platform) {
        platform->RunOnUiThread(guarded, true);
    } else {
        guarded();
    }
    return ran;
}

void COperationRunner::Request() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bRequested = true;
    }
    m_wake.notify_all();
}

void COperationRunner::Loop() {
    pthread_setname_np(pthread_self(), "upgrade");
    // Sleeps until a request or the end of the program: an idle program does not wake.
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_bStop || m_bRequested; });
        if (m_bStop) break;
        lock.unlock();
        m_job();
        lock.lock();
        // A request made while the job ran is absorbed by it.
        m_bRequested = false;
    }
    m_bEnded = true;
    lock.unlock();
    m_wake.notify_all();
}

void COperationRunner::Start() {
    if (m_worker.joinable()) return;
    m_bStop = false;
    m_bEnded = false;
    m_worker = std::thread(&COperationRunner::Loop, this);
}

void COperationRunner::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    if (!m_worker.joinable()) return;
    // The job may be waiting for the UI thread (a sent message, the file dialog, the port
    // open): keep serving those calls until the worker has left its loop, then join.
    IPlatform* platform = GetUIPlatform();
    const bool bUiThread = platform && platform->IsUiThread();
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_bEnded) {
        lock.unlock();
        if (bUiThread) platform->ProcessPendingCalls();
        lock.lock();
        m_wake.wait_for(lock, std::chrono::milliseconds(2), [this] { return m_bEnded.load(); });
    }
    lock.unlock();
    m_worker.join();
}
