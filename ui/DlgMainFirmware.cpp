// The firmware upgrade: the file and the port are chosen on the UI thread, the upload of the
// radio core runs on the worker and reports to the window as it goes.
#include <cstdint>
#include <string>

#include "ui/ChooseFile.h"
#include "ui/DlgMain.h"

void DlgMain::ChooseUpgrade() {
    if (IsOperationRunning()) return;
    std::string path;
    const std::string title = m_texts.Text(WindowText::SelectFile);
    const TFileFilter filter{m_texts.Text(WindowText::FirmwareFilter), "*.dwn"};
    if (!ChooseFile(path, filter, title, false, this, m_settings.FileFolder())) return;
    const CPortChoice port = m_portList.ChosenPort(true);
    // The worker reports the outcome itself, as its last message but one.
    RunOperation(EOperation::Upgrade, 0, [this, port, path] { return UpgradeFirmware(port, path); },
                 [](const CRadioResult&) {});
}

CRadioResult DlgMain::UpgradeFirmware(const CPortChoice& port, const std::string& path) {
    // The worker's report to the window: the lock and the progress, each handled before the
    // upload goes on; none once the program is ending.
    auto sendOperation = [this](UIWPARAM value, UILPARAM kind) {
        if (!m_runner.IsStopping()) SendMessage(WM_OPERATION, value, kind);
    };
    sendOperation(1, OPERATION_LOCK);

    // The end of the program stops the upload between pages.
    class CObserver : public IUpgradeObserver {
    public:
        explicit CObserver(DlgMain& dlg) : m_dlg(dlg) {}
        void OnUpgradeProgress(uint32_t progress, uint64_t, uint64_t) override {
            if (!m_dlg.m_runner.IsStopping()) m_dlg.SendMessage(WM_OPERATION, progress, OPERATION_PROGRESS);
        }
        bool IsUpgradeStopRequested() override { return m_dlg.m_runner.IsStopping(); }

    private:
        DlgMain& m_dlg;
    };
    CObserver observer(*this);
    const CRadioResult result = m_link.Upgrade(port, path, observer);
    // Read by the outcome's handler, which runs while this thread waits for it.
    m_upgradeResult = result;
    sendOperation(reinterpret_cast<UIWPARAM>(m_ui.pUpgradeItem), result.bOk ? OPERATION_SUCCESS : OPERATION_FAILURE);
    sendOperation(0, OPERATION_LOCK);
    return result;
}
