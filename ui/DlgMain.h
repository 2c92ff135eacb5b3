// The main window: wires its parts and the radio core. The view builds and holds the
// controls and shows the record; the texts part holds the language; the menus, the port list
// and the settings are parts of their own; the runner is the one worker thread, on which
// every radio operation runs while the window stays live. The window itself answers the
// user's notifications, prepares the radio commands, has the worker run them on the core and
// reports them; it runs the file commands itself (ui/DlgMain*.cpp by command).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/WindowImplBase.h"
#include "radio_link/RadioLink.h"
#include "radio_link/RadioTrace.h"
#include "ui/MainMenus.h"
#include "ui/MainSettings.h"
#include "ui/MainTexts.h"
#include "ui/MainView.h"
#include "ui/OperationRunner.h"
#include "ui/PortList.h"

// The custom window message of the firmware worker and of the menus; lParam is the kind.
constexpr uint32_t WM_OPERATION = UIWM_USER + 3001;  // 4025
enum : UILPARAM {
    OPERATION_LOCK = 1,
    OPERATION_SUCCESS = 2,
    OPERATION_FAILURE = 3,
    OPERATION_RESET_MENU_ITEM = 5,
    OPERATION_PROGRESS = 6,
};

class DlgMain : public WindowImplBase {
public:
    // Creates, centres and shows the window.
    DlgMain();
    ~DlgMain() override;

    // A control of the window by its name, the rows that are never shown included: what a
    // user would act on or read, for the tests' driver.
    CControlUI* FindControl(const std::string& name) const { return m_view.FindControl(name); }
    // Whether an operation holds the radio's port now (the screen does not show it).
    bool IsPortOpen() { return m_link.IsPortOpen(); }
    // The radio operation under way, from its start on the UI thread to its report there.
    enum class EOperation { None, Connect, Disconnect, Read, Write, Upgrade };
    EOperation RunningOperation() const { return m_eOperation; }
    bool IsOperationRunning() const { return m_eOperation != EOperation::None; }
    // The channel check's state and the menus' (not drawn as such).
    void MarkChannelPending(CControlUI* edit);
    bool ValidatePendingChannel(CControlUI* sender);
    bool IsChannelPending(int slot) const { return m_bChannelPending[static_cast<size_t>(slot)]; }
    bool IsInMenuMode() const { return m_menus.IsInMenuMode(); }
    int OpenMenu() const { return m_menus.GetOpenMenu(); }
    // WM_OPERATION's handling: the lock, the outcome, a menu item's reset, the progress.
    bool OnOperationMessage(uint32_t msg, UIWPARAM w, UILPARAM l, UILRESULT& result);

protected:
    std::string GetSkinText() const override;
    void InitWindow() override;
    void OnNotify(TNotifyUI& msg) override;
    void OnWindowFocusLost() override;
    void OnWindowMouseMove(CDuiPoint pt) override;
    bool HandleCustomMessage(uint32_t msg, UIWPARAM w, UILPARAM l, UILRESULT& result) override;
    // Escape and the system close (Alt+F4, the window manager's close) end the program as
    // the close button does.
    void OnCloseRequest(int code) override;
    void OnSystemClose() override;

private:
    // Skin size.
    static constexpr int kWidth = 588;
    static constexpr int kHeight = 489;

    // The menu procedure on "setfocus": the pending channel check, closing the menus and a
    // chosen item's action.
    void OnControlFocused(CControlUI* sender);
    void SwitchLanguage();
    void ShowAbout();
    // Posts the quit message. While an upgrade or a Write runs, only once the user has said
    // Yes (stopping leaves the radio in its loader or half-written); during Connect,
    // Disconnect and Read the program ends once the exchange under way has ended.
    void EndProgram();

    // The radio operations: the UI thread prepares one (the port, the record, the file) and
    // locks the window's commands, the worker runs work on the core, and done reports its
    // result on the UI thread after the commands are unlocked (ui/DlgMainOperations.cpp).
    // steps is how many commands it sends, for the busy text (0: no count).
    void RunOperation(EOperation op, size_t steps, std::function<CRadioResult()> work,
                      std::function<void(const CRadioResult&)> done);
    // "Reading… 5/16" on the status line, in the language in force.
    void ShowBusy();

    // The radio and file commands (ui/DlgMainConnect.cpp, DlgMainRead.cpp, DlgMainWrite.cpp,
    // DlgMainFirmware.cpp, DlgMainConfig.cpp).
    void ConnectRadio();
    void DisconnectRadio();
    void ReadParameters();
    void ShowReadResult(const RadioParameters& p, const CRadioResult& result);
    void WriteParameters();
    // The message boxes of a refused value: the label's caption (or "Channel%d: ") with
    // "Invalid!", and what the value's rule takes.
    void CheckNotEmpty(const std::string& caption, RadioField field, ValueFault fault);
    std::string ChannelInvalidText(int slot) const;
    // The upgrade: the file and the port chosen on the UI thread, the upload on the worker.
    void ChooseUpgrade();
    CRadioResult UpgradeFirmware(const CPortChoice& port, const std::string& path);
    void ExportConfig();
    void ImportConfig();
    // The outcome on the status line under the source's caption, its tooltip the reason (in
    // the language in force, also when the language changes later).
    void ReportStatus(bool ok, CControlUI* source, std::function<std::string()> reason = {});
    void ShowOutcome();
    void ReportOutcome(const CRadioResult& result, CControlUI* source);
    // Why an operation failed, in the language in force: the core's text in the window's
    // voice, a value named by its label (ui/DlgMainReasons.cpp); empty on success.
    std::string FailureReason(const CRadioResult& result) const;

    // QUORIN_TRACE=FILE: every exchange with the radio is traced there, for support. The
    // trace outlives the link, whose monitor thread writes to it until the port closes.
    CTraceSink m_traceSink;
    std::unique_ptr<CRadioTrace> m_pTrace;
    // The radio: every operation opens the port, runs its steps and closes the port.
    CRadioLink m_link;

    CMainView m_view;
    const CMainControls& m_ui = m_view.Controls();
    CMainTexts m_texts;
    CMainMenus m_menus{m_ui, m_pm};
    CPortList m_portList{m_ui, m_texts, m_view};
    CMainSettings m_settings;
    std::array<bool, kChannelSlots> m_bChannelPending{};
    // An Unlock button was pressed: the next Write sends that field too.
    bool m_bSnUnlocked = false;
    bool m_bHardwareUnlocked = false;
    // The outcome the status line shows, until a progress bar replaces it: a language switch
    // shows it again in the new language.
    struct COutcome {
        bool bShown = false;
        bool bOk = false;
        CControlUI* pSource = nullptr;
        std::function<std::string()> reason;  // empty: none
    };
    COutcome m_outcome;
    // The upgrade that WM_OPERATION reports next: the kinds carry the control only, so the
    // worker sets it just before it sends the report, which it waits for.
    CRadioResult m_upgradeResult;
    // The operation under way and how far it has come (steps sent of m_nOperationSteps).
    EOperation m_eOperation = EOperation::None;
    size_t m_nOperationSteps = 0;
    size_t m_nOperationDone = 0;
    // A close request during an operation: the link stops it after the exchange under way,
    // and the program ends when it has reported.
    std::atomic<bool> m_bStopOperation{false};
    bool m_bQuitAfterOperation = false;
    CControlUI* m_pFocusBeforeOperation = nullptr;
    // Last: its thread is stopped before anything it uses goes.
    COperationRunner m_runner;
};
