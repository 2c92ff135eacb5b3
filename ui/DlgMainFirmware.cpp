// The firmware upgrade: the worker thread, which asks for the file, locks the operation
// controls and runs the upload of the radio link, reporting to the window as it goes.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <pthread.h>

#include "ui/ChooseFile.h"
#include "ui/DlgMain.h"

bool DlgMain::RunForWorker(const std::function<void()>& fn) {
    if (m_bStopWorker) return false;
    bool ran = false;
    auto guarded = [&] {
        if (m_bStopWorker) return;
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

void DlgMain::UpgradeFirmware() {
    auto sendOperation = [this](UIWPARAM value, UILPARAM kind) {
        if (!m_bStopWorker) SendMessage(WM_OPERATION, value, kind);
    };

    std::string path;
    bool chosen = false;
    RunForWorker([&] {
        const std::string title = Tr("选择文件", "Select File");
        const TFileFilter filter{Tr("程序文件(*.dwn)", "Firmware File(*.dwn)"), "*.dwn"};
        chosen = ChooseFile(path, filter, title, false, this, m_sFileFolder);
    });
    if (!chosen || m_bStopWorker) return;

    sendOperation(1, OPERATION_LOCK);
    CPortChoice port;
    if (!RunForWorker([&] { port = ChosenPort(true); })) return;

    // The upload's progress goes to the window as it runs; the end of the program stops it.
    class CObserver : public IUpgradeObserver {
    public:
        explicit CObserver(DlgMain& dlg) : m_dlg(dlg) {}
        void OnUpgradeProgress(uint32_t progress, uint64_t, uint64_t) override {
            if (!m_dlg.m_bStopWorker) m_dlg.SendMessage(WM_OPERATION, progress, OPERATION_PROGRESS);
        }
        bool IsUpgradeStopRequested() override { return m_dlg.m_bStopWorker; }
        bool OpenUpgradePort(CRadioLink& link, const CPortChoice& port, CRadioResult& result) override {
            bool opened = false;
            m_dlg.RunForWorker([&] {
                opened = link.OpenPort(port, result);
            });
            return opened;
        }

    private:
        DlgMain& m_dlg;
    };
    CObserver observer(*this);
    const CRadioResult result = Upgrade(port, path, observer);

    // The report below shows why it failed.
    RunForWorker([&] { m_sOperationReason = FailureReason(result); });
    sendOperation(reinterpret_cast<UIWPARAM>(m_pUpgradeItem), result.bOk ? OPERATION_SUCCESS : OPERATION_FAILURE);
    sendOperation(0, OPERATION_LOCK);
}

void DlgMain::RequestUpgrade() {
    {
        std::lock_guard<std::mutex> lock(m_workerMutex);
        m_bUpgradeRequested = true;
    }
    m_workerWake.notify_all();
}

void DlgMain::UpgradeWorker(DlgMain* dlg) {
    pthread_setname_np(pthread_self(), "upgrade");
    // Sleeps until a request or the end of the program: an idle program does not wake.
    std::unique_lock<std::mutex> lock(dlg->m_workerMutex);
    for (;;) {
        dlg->m_workerWake.wait(lock, [dlg] { return dlg->m_bStopWorker || dlg->m_bUpgradeRequested; });
        if (dlg->m_bStopWorker) break;
        lock.unlock();
        dlg->UpgradeFirmware();
        lock.lock();
        // A request made while the upgrade ran is absorbed by it.
        dlg->m_bUpgradeRequested = false;
    }
    dlg->m_bWorkerEnded = true;
    lock.unlock();
    dlg->m_workerWake.notify_all();
}

void DlgMain::StartWorker() {
    if (m_worker.joinable()) return;
    m_bStopWorker = false;
    m_bWorkerEnded = false;
    m_worker = std::thread(&DlgMain::UpgradeWorker, this);
}

void DlgMain::StopWorker() {
    {
        std::lock_guard<std::mutex> lock(m_workerMutex);
        m_bStopWorker = true;
    }
    m_workerWake.notify_all();
    if (!m_worker.joinable()) return;
    // The worker may be waiting for the UI thread (a sent message, the file dialog, the port
    // open): keep serving those calls until it has left its loop, then join. An idle worker
    // leaves at once.
    IPlatform* platform = GetUIPlatform();
    const bool bUiThread = platform && platform->IsUiThread();
    std::unique_lock<std::mutex> lock(m_workerMutex);
    while (!m_bWorkerEnded) {
        lock.unlock();
        if (bUiThread) platform->ProcessPendingCalls();
        lock.lock();
        m_workerWake.wait_for(lock, std::chrono::milliseconds(2), [this] { return m_bWorkerEnded.load(); });
    }
    lock.unlock();
    m_worker.join();
}
