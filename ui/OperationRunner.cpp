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

void COperationRunner::PostToUi(std::function<void()> fn) {
    if (m_bStop) return;
    auto guarded = [this, fn = std::move(fn)] {
        if (!m_bStop) fn();
    };
    if (IPlatform* platform = GetUIPlatform()) {
        platform->RunOnUiThread(guarded, false);
    } else {
        guarded();
    }
}

bool COperationRunner::Run(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bBusy || m_bStop || !m_worker.joinable()) return false;
        m_job = std::move(job);
        m_bBusy = true;
    }
    m_wake.notify_all();
    return true;
}

void COperationRunner::Loop() {
    pthread_setname_np(pthread_self(), "operations");
    // Sleeps until a job or the end of the program: an idle program does not wake.
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_bStop || m_bBusy; });
        if (m_bStop) break;
        std::function<void()> job = std::move(m_job);
        lock.unlock();
        job();
        lock.lock();
        m_bBusy = false;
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
    // The job may be waiting for the UI thread (a sent message): keep serving those calls
    // until the worker has left its loop, then join.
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
    // The job's last reports may still wait in the queue: served now, they see the stop.
    if (bUiThread) platform->ProcessPendingCalls();
}
