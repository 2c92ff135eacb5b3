// The window's one worker thread: it sleeps until an operation is requested, runs it, and
// offers the operation a way to run work on the UI thread while it waits. It lives from the
// end of the window's set-up to its end; stopping it serves the UI-thread calls the
// operation is waiting for until the operation has seen the stop.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class COperationRunner {
public:
    // job runs on the worker for each request; a request made while it runs is absorbed.
    explicit COperationRunner(std::function<void()> job) : m_job(std::move(job)) {}
    ~COperationRunner() { Stop(); }
    COperationRunner(const COperationRunner&) = delete;
    COperationRunner& operator=(const COperationRunner&) = delete;

    void Start();
    // Stops the worker and joins it; on the UI thread it serves that thread's queued calls
    // meanwhile. An idle worker leaves at once.
    void Stop();
    // The job starts at once on the worker. IsRequested stays true until the run it started
    // has ended.
    void Request();
    bool IsRequested() const { return m_bRequested; }
    bool IsStopping() const { return m_bStop; }
    // Runs fn on the UI thread for the job, which waits meanwhile: work that touches
    // controls or opens windows. Once stopping it is skipped (false), so that no dialog
    // appears during shutdown.
    bool RunOnUi(const std::function<void()>& fn);

private:
    void Loop();

    std::function<void()> m_job;
    std::thread m_worker;
    // The worker sleeps on m_wake; the three flags change under m_mutex (so that no wake-up
    // is lost) and are read without it elsewhere.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_bRequested{false};
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bEnded{false};  // set by the worker as it leaves its loop
};
