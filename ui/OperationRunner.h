// The window's one worker thread: every radio operation runs on it, one at a time, so that
// the window's own thread stays free to paint, move, show progress and answer a close. It
// sleeps until a job is handed over, runs it, and carries the job's reports back to the UI
// thread. It lives from the end of the window's set-up to its end; stopping it serves the
// UI-thread calls the job is waiting for until the job has seen the stop.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class COperationRunner {
public:
    COperationRunner() = default;
    ~COperationRunner() { Stop(); }
    COperationRunner(const COperationRunner&) = delete;
    COperationRunner& operator=(const COperationRunner&) = delete;

    void Start();
    // Stops the worker and joins it; on the UI thread it serves that thread's queued calls
    // meanwhile. An idle worker leaves at once.
    void Stop();
    // Hands job to the worker, which starts it at once; false (and nothing runs) while a job
    // runs or once stopping. IsBusy stays true until the job has returned.
    bool Run(std::function<void()> job);
    bool IsBusy() const { return m_bBusy; }
    bool IsStopping() const { return m_bStop; }
    // For the job: runs fn on the UI thread and waits for it. Once stopping it is skipped
    // (false), so that nothing reaches a window that is going.
    bool RunOnUi(const std::function<void()>& fn);
    // For the job: queues fn for the UI thread without waiting; skipped if the runner is
    // stopping by the time the UI thread takes it.
    void PostToUi(std::function<void()> fn);

private:
    void Loop();

    std::function<void()> m_job;
    std::thread m_worker;
    // The worker sleeps on m_wake; m_job and the flags change under m_mutex (so that no
    // wake-up is lost) and are read without it elsewhere.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_bBusy{false};
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bEnded{false};  // set by the worker as it leaves its loop
};
