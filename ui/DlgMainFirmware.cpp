// The firmware upgrade: the worker thread, which asks for the file, locks the operation
// controls and runs the upload of the radio link, reporting to the window as it goes.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "ui/ChooseFile.h"
#include "ui/DlgMain.h"

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(50);

}  // namespace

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
        chosen = ChooseFile(path, filter, title, false, this);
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

void DlgMain::UpgradeWorker(DlgMain* dlg) {
    while (!dlg->m_bStopWorker) {
        if (dlg->m_bUpgradeRequested) {
            dlg->UpgradeFirmware();
            // A request made while the upgrade ran is absorbed by it.
            dlg->m_bUpgradeRequested = false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    dlg->m_bWorkerEnded = true;
}

void DlgMain::StartWorker() {
    if (m_worker.joinable()) return;
    m_bStopWorker = false;
    m_bWorkerEnded = false;
    m_worker = std::thread(&DlgMain::UpgradeWorker, this);
}

void DlgMain::StopWorker() {
    m_bStopWorker = true;
    if (!m_worker.joinable()) return;
    // The worker may be waiting for the UI thread (a sent message, the file dialog, the port
    // open): keep serving those calls until it has left its loop, then join.
    IPlatform* platform = GetUIPlatform();
    const bool bUiThread = platform && platform->IsUiThread();
    while (!m_bWorkerEnded) {
        if (bUiThread) platform->ProcessPendingCalls();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    m_worker.join();
}
