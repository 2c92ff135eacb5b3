// Construction, destruction and the one-time set-up of the main window.
#include "ui/DlgMain.h"

#include <cstdio>
#include <cstdlib>

#include "parameters/ShownText.h"
#ifdef _WIN32
#include "parameters/TextCodec.h"
#endif
#include "parameters/UserLanguage.h"
#include "radio_link/FileFailureText.h"
#include "resources/Resources.h"
#include "ui/Skin.h"

namespace {

// QUORIN_TRACE as UTF-8. Windows' narrow environment is in the ANSI code page, which would
// turn a Chinese file name into question marks: the wide one, converted.
std::string TraceVariable() {
#ifdef _WIN32
    const wchar_t* path = _wgetenv(L"QUORIN_TRACE");
    return path ? Utf16ToUtf8(path) : std::string();
#else
    const char* path = std::getenv("QUORIN_TRACE");
    return path ? path : std::string();
#endif
}

}  // namespace

DlgMain::DlgMain() : WindowImplBase(kWidth, kHeight) {
    // For support: QUORIN_TRACE=FILE (or - for standard error) traces every exchange. A file
    // that is refused is named on standard error with the reason, where the trace was asked for.
    if (const std::string path = TraceVariable(); !path.empty()) {
        EFileWriteFailure why = EFileWriteFailure::None;
        if (m_traceSink.Open(path, &why)) {
            m_pTrace = std::make_unique<CRadioTrace>(m_traceSink, "quorin-config");
            m_link.SetTrace(m_pTrace.get());
        } else {
            const std::string line = "quorin-config: " + TraceOpenFailureText(ShownText(path), why, LocaleLanguage()) + "\n";
            std::fwrite(line.data(), 1, line.size(), stderr);
        }
    }
    // A close request stops an operation between two commands; every step moves the busy text.
    m_link.SetStopRequest(&m_bStopOperation);
    m_link.SetStepObserver([this](size_t steps) {
        m_runner.PostToUi([this, steps] {
            m_nOperationDone = steps;
            if (m_eOperation != EOperation::Upgrade && m_eOperation != EOperation::None) ShowBusy();
        });
    });
    RegisterProgramResources();
    // The kit builds the skin and calls InitWindow while it creates the window.
    Create(nullptr, m_texts.Text(WindowText::Title));
    if (IWindowHost* host = GetHost()) host->SetIcon(174);
    CenterWindow();
    ShowWindow(true);
}

DlgMain::~DlgMain() {
    // No message from the worker may reach a window that is going; the worker, whose upload
    // closes the port as its last step, must be gone before the settings are taken from the
    // controls.
    BeginShutdown();
    GetManager().SetMenuBar(nullptr);  // the kit outlives this part of the window
    m_bStopOperation = true;
    m_runner.Stop();
    m_settings.Save(m_ui, m_texts);
}

std::string DlgMain::GetSkinText() const { return BuildSkinText(kWidth, kHeight); }

void DlgMain::InitWindow() {
    auto* root = dynamic_cast<CContainerUI*>(m_pm.FindControl("main"));
    if (!root) return;
    m_view.Build(root, m_texts.GetLanguage());
    GetManager().SetMenuBar(&m_menus);
    m_view.DescribeForAssistiveTechnology(m_pm.GetAccessibility(), m_texts);
    m_texts.BuildTable(m_ui, m_view);
    m_portList.Init();
    m_view.InitParameterControls(m_texts.GetLanguage());
    m_settings.Load(m_ui, m_texts);
    m_texts.Apply(m_ui, *this);
    m_settings.ApplyStored(m_ui);
    m_portList.UpdateToolTip();
    m_runner.Start();
}
