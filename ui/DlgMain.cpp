// Construction, destruction and the one-time set-up of the main window.
#include "ui/DlgMain.h"

#include <cstdlib>

#include "resources/Resources.h"
#include "ui/Skin.h"

DlgMain::DlgMain() : WindowImplBase(kWidth, kHeight) {
    // For support: QUORIN_TRACE=FILE (or - for standard error) traces every exchange.
    if (const char* path = std::getenv("QUORIN_TRACE"); path && *path && m_traceSink.Open(path)) {
        m_pTrace = std::make_unique<CRadioTrace>(m_traceSink, "quorin-config");
        SetTrace(m_pTrace.get());
    }
    RegisterProgramResources();
    // The kit builds the skin and calls InitWindow while it creates the window.
    Create(nullptr, kTitleChinese);
    if (IWindowHost* host = GetHost()) host->SetIcon(174);
    CenterWindow();
    ShowWindow(true);
}

DlgMain::~DlgMain() {
    // No message from the worker may reach a window that is going; the worker must be gone
    // before the settings are taken from the controls and the port is closed.
    BeginShutdown();
    GetManager().SetMenuBar(nullptr);  // the kit outlives this part of the window
    StopWorker();
    SaveSettings();
    m_serialPort.Close();
    SetTrace(nullptr);
}

std::string DlgMain::GetSkinText() const { return BuildSkinText(kWidth, kHeight); }

void DlgMain::InitWindow() {
    auto* root = dynamic_cast<CContainerUI*>(m_pm.FindControl("main"));
    if (!root) return;
    // The builders hand over rows that belong to nobody yet; the root takes them.
    for (CControlUI* row : {static_cast<CControlUI*>(BuildTitleBar()), static_cast<CControlUI*>(BuildMenuBar()),
                            static_cast<CControlUI*>(BuildBody())}) {
        std::unique_ptr<CControlUI> owned(row);
        if (root->Add(row)) (void)owned.release();
    }
    BuildDropDowns(root);
    GetManager().SetMenuBar(this);
    DescribeForAssistiveTechnology();
    BuildTextTable();
    InitParameterControls();
    LoadSettings();
    ApplyLanguage();
    ApplyStoredConnection();
    StartWorker();
}
