// The firmware upgrade, on the runner's thread: asks for the file, locks the operation
// controls and runs the upload of the radio core, reporting to the window as it goes.
#include <cstdint>
#include <string>

#include "ui/ChooseFile.h"
#include "ui/DlgMain.h"

void DlgMain::UpgradeFirmware() {
    auto sendOperation = [this](UIWPARAM value, UILPARAM kind) {
        if (!m_runner.IsStopping()) SendMessage(WM_OPERATION, value, kind);
    };

    std::string path;
    bool chosen = false;
    m_runner.RunOnUi([&] {
        const std::string title = m_texts.Tr("选择文件", "Select File");
        const TFileFilter filter{m_texts.Tr("程序文件(*.dwn)", "Firmware File(*.dwn)"), "*.dwn"};
        chosen = ChooseFile(path, filter, title, false, this, m_settings.FileFolder());
    });
    if (!chosen || m_runner.IsStopping()) return;

    sendOperation(1, OPERATION_LOCK);
    CPortChoice port;
    if (!m_runner.RunOnUi([&] { port = m_portList.ChosenPort(true); })) return;

    // The upload's progress goes to the window as it runs; the end of the program stops it.
    class CObserver : public IUpgradeObserver {
    public:
        explicit CObserver(DlgMain& dlg) : m_dlg(dlg) {}
        void OnUpgradeProgress(uint32_t progress, uint64_t, uint64_t) override {
            if (!m_dlg.m_runner.IsStopping()) m_dlg.SendMessage(WM_OPERATION, progress, OPERATION_PROGRESS);
        }
        bool IsUpgradeStopRequested() override { return m_dlg.m_runner.IsStopping(); }
        bool OpenUpgradePort(CRadioLink& link, const CPortChoice& port, CRadioResult& result) override {
            bool opened = false;
            m_dlg.m_runner.RunOnUi([&] {
                opened = link.OpenPort(port, result);
            });
            return opened;
        }

    private:
        DlgMain& m_dlg;
    };
    CObserver observer(*this);
    const CRadioResult result = m_link.Upgrade(port, path, observer);

    // The report below shows why it failed.
    m_runner.RunOnUi([&] { m_upgradeResult = result; });
    sendOperation(reinterpret_cast<UIWPARAM>(m_ui.pUpgradeItem), result.bOk ? OPERATION_SUCCESS : OPERATION_FAILURE);
    sendOperation(0, OPERATION_LOCK);
}
