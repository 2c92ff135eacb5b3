// The main window: owns all state of the program. Its methods are defined by subsystem in
// the DlgMain*.cpp files of ui/; the radio's protocol is CRadioLink's, which the window
// drives and whose results it shows.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kit/UIControls.h"
#include "kit/UIMenuBar.h"
#include "kit/WindowImplBase.h"
#include "parameters/RadioParameters.h"
#include "radio_link/RadioLink.h"
#include "radio_link/RadioTrace.h"

class CGroupBoxUI;
class CLabelAndEditUI;
class CLabelAndComboUI;

// The custom window message of the firmware worker and of the menus; lParam is the kind.
constexpr uint32_t WM_OPERATION = UIWM_USER + 3001;  // 4025
enum : UILPARAM {
    OPERATION_LOCK = 1,
    OPERATION_SUCCESS = 2,
    OPERATION_FAILURE = 3,
    OPERATION_RESET_MENU_ITEM = 5,
    OPERATION_PROGRESS = 6,
};

constexpr int kChannelSlots = 10;

// Replaces all entries of a list by the texts; the list then has no selection.
void FillCombo(CComboBoxUI* list, const std::vector<std::string>& texts);

class DlgMain : public WindowImplBase, public CRadioLink, public IMenuBarUI {
public:
    // One entry of the text table: a control and its two texts.
    struct CControlUIEx {
        CControlUI* pControl = nullptr;
        std::string sChinese;
        std::string sEnglish;
    };

    // Creates, centres and shows the window.
    DlgMain();
    ~DlgMain() override;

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

    // Layout (ui/DlgMainLayout.cpp).
    CHorizontalLayoutUI* BuildTitleBar();
    CHorizontalLayoutUI* BuildMenuBar();
    CHorizontalLayoutUI* BuildBody();
    void BuildDropDowns(CContainerUI* root);
    // What assistive technology sees beyond what the kit tells by itself: menus, groups, the
    // status colours (ui/DlgMainAccessibility.cpp).
    void DescribeForAssistiveTechnology();

    // Texts (ui/DlgMainTexts.cpp).
    void BuildTextTable();
    void ApplyLanguage();
    void SwitchLanguage();
    void SetWidthRun(CControlUI* first, CControlUI* last, int width);

    // Behaviour (ui/DlgMainBehaviour.cpp).
    void CloseMenus() override;
    void TrackMenuHover(CDuiPoint pt);
    // The menu bar as the kit's keys and presses see it: File, Language, Help with their
    // drop-downs, opened by Alt+F, Alt+L, Alt+H; OpenMenu shows drop-down i as a mouse move
    // over its header does in menu mode.
    int GetMenuCount() const override { return 3; }
    CControlUI* GetMenuHeader(int i) const override;
    CContainerUI* GetMenuDropDown(int i) const override;
    int GetMenuAccessKey(int i) const override;
    int GetOpenMenu() const override { return m_nOpenMenu; }
    void OpenMenu(int i) override;
    bool OnOperationMessage(uint32_t msg, UIWPARAM w, UILPARAM l, UILRESULT& result);
    // Disables the twelve radio and file commands for an upgrade, and gives them back the
    // state they had before.
    void LockOperations(bool lock);
    static constexpr size_t kLockedControls = 12;
    std::array<CControlUI*, kLockedControls> LockedControls() const;
    // The four radio buttons that need a port, enabled or not (at the unlock when locked).
    void SetPortCommandsEnabled(bool enabled);
    void ShowProgress(uint32_t x);
    void ResetMenuItem(CControlUI* item);
    void ShowAbout();
    // Posts the quit message; while a firmware upgrade runs, only once the user has said Yes
    // to going on (stopping the upload leaves the radio in its loader).
    void EndProgram();
    // The menu procedure on "setfocus": the pending channel check, closing the menus and a
    // chosen item's action.
    void OnControlFocused(CControlUI* sender);
    bool IsHeaderFocused() const;

    // Parameter set (ui/DlgMainParameters.cpp).
    void InitParameterControls();
    void FillParameterLists();
    void ApplyProtocolLinkRates();
    void LoadDefaultFrequencies();
    void MarkChannelPending(CControlUI* edit);
    bool ValidatePendingChannel(CControlUI* sender);
    // Brings the port list up to date with the system's ports (at start-up and whenever the
    // list is opened): a number keeps its entry, also when its device is gone; a new number
    // gets an entry after the others; the selection stays.
    void RefreshPortList();
    // The port list's tooltip: the selected entry's device (and USB maker and product), or
    // that it is gone. Called after every selection of the port list.
    void UpdatePortToolTip();
    // The parameter record as the controls show it, and the record shown in the controls
    // (a protocol selected anew refills the link-rate list, which then takes the record's).
    RadioParameters CollectParameters() const;
    void ShowParameters(const RadioParameters& p);

    // Settings (ui/DlgMainSettings.cpp).
    void LoadSettings();
    void ApplyStoredConnection();
    void SaveSettings();

    // Configuration file (ui/DlgMainConfig.cpp).
    void ExportConfig();
    void ImportConfig();

    // Radio operations (ui/DlgMainConnect.cpp, DlgMainRead.cpp, DlgMainWrite.cpp,
    // DlgMainFirmware.cpp).
    // The port and rate chosen in the connection lists (115200 for the firmware).
    CPortChoice ChosenPort(bool forFirmware) const;
    // Opens the chosen port and starts its monitor thread. Also sets the status label's
    // tooltip to why the port could not be opened (cleared on success).
    bool OpenRadioPort(bool forFirmware);
    // The outcome on the status label (the source's caption and Success or Failure, green or
    // red) and its tooltip set to reason, empty or not, so that no earlier reason stays;
    // closes the port.
    void ReportStatus(bool ok, CControlUI* source, const std::string& reason = {});
    void ReportOutcome(const CRadioResult& result, CControlUI* source) {
        ReportStatus(result.bOk, source, FailureReason(result));
    }
    // Why an operation failed, in the language in force (ui/DlgMainReasons.cpp); empty on
    // success.
    std::string FailureReason(const CRadioResult& result) const;
    // The label that names a field of the record (the channel's for a channel), or null.
    CLabelUI* FieldLabel(RadioField field, int channel) const;
    void ConnectRadio();
    void DisconnectRadio();
    void ReadParameters();
    void WriteParameters();
    bool CheckNotEmpty(CControlUI* control, const std::string& caption);
    void UpgradeFirmware();
    // The Upgrade item's request: the worker starts the upgrade at once. IsUpgradeRequested
    // stays true until the upgrade it started has ended.
    void RequestUpgrade();
    bool IsUpgradeRequested() const { return m_bUpgradeRequested; }
    static void UpgradeWorker(DlgMain* dlg);
    // Starts the worker at the end of InitWindow; stops it cleanly at the end of the program.
    void StartWorker();
    void StopWorker();

    // The language's member of a pair.
    const std::string& Tr(const std::string& chinese, const std::string& english) const {
        return m_bChinese ? chinese : english;
    }

    // The window's title in each language (the caption and the title bar's label).
    static const char* const kTitleChinese;
    static const char* const kTitleEnglish;

    // The status label's background after a success and after a failure.
    static constexpr UIColor kStatusSuccessColor = 0xFF99FF99;
    static constexpr UIColor kStatusFailureColor = 0xFFFF9999;

    // Skin size.
    static constexpr int kWidth = 588;
    static constexpr int kHeight = 489;

    // Control members, non-owning: the controls belong to the window's control tree.
    CLabelUI* m_pTitleLabel = nullptr;
    CButtonUI* m_pFileHeader = nullptr;
    CButtonUI* m_pLanguageHeader = nullptr;
    CButtonUI* m_pHelpHeader = nullptr;
    CVerticalLayoutUI* m_pFileDropDown = nullptr;
    CVerticalLayoutUI* m_pLanguageDropDown = nullptr;
    CVerticalLayoutUI* m_pHelpDropDown = nullptr;
    CButtonUI* m_pAboutItem = nullptr;
    CButtonUI* m_pLanguageItem = nullptr;
    CButtonUI* m_pConnectItem = nullptr;
    CButtonUI* m_pReadItem = nullptr;
    CButtonUI* m_pWriteItem = nullptr;
    CButtonUI* m_pDisconnectItem = nullptr;
    CButtonUI* m_pUpgradeItem = nullptr;
    CButtonUI* m_pImportItem = nullptr;
    CButtonUI* m_pExportItem = nullptr;
    CButtonUI* m_pExitItem = nullptr;
    CLabelUI* m_pProtocolLabel = nullptr;
    CLabelUI* m_pCurrentChannelLabel = nullptr;
    CLabelUI* m_pPortBaudLabel = nullptr;
    CLabelUI* m_pLinkBaudLabel = nullptr;
    CLabelUI* m_pHighPowerLabel = nullptr;
    CLabelUI* m_pLowPowerLabel = nullptr;
    CLabelUI* m_pSnLabel = nullptr;
    CLabelUI* m_pHardwareLabel = nullptr;
    CLabelUI* m_pSubFirmwareLabel = nullptr;
    CLabelUI* m_pFirmwareLabel = nullptr;
    CLabelUI* m_pPortLabel = nullptr;
    CLabelUI* m_pRateLabel = nullptr;
    CGroupBoxUI* m_pFrequencyGroup = nullptr;
    CGroupBoxUI* m_pPortGroup = nullptr;
    std::array<CLabelAndEditUI*, kChannelSlots> m_pChannelRows{};
    CButtonUI* m_pCloseButton = nullptr;
    CButtonUI* m_pMinimizeButton = nullptr;
    std::array<CEditUI*, kChannelSlots> m_pChannelEdits{};
    std::array<CLabelUI*, kChannelSlots> m_pChannelLabels{};
    CButtonUI* m_pDefaultButton = nullptr;
    CComboBoxUI* m_pProtocolList = nullptr;
    CComboBoxUI* m_pCurrentChannelList = nullptr;
    CComboBoxUI* m_pPortBaudList = nullptr;
    CComboBoxUI* m_pLinkBaudList = nullptr;
    CComboBoxUI* m_pLowPowerList = nullptr;
    CComboBoxUI* m_pHighPowerList = nullptr;
    CEditUI* m_pFirmwareEdit = nullptr;
    CEditUI* m_pHardwareEdit = nullptr;
    CEditUI* m_pSnEdit = nullptr;
    CEditUI* m_pSubFirmwareEdit = nullptr;
    CComboBoxUI* m_pPortList = nullptr;
    CComboBoxUI* m_pRateList = nullptr;
    CButtonUI* m_pConnectButton = nullptr;
    CButtonUI* m_pReadButton = nullptr;
    CButtonUI* m_pWriteButton = nullptr;
    CButtonUI* m_pDisconnectButton = nullptr;
    CButtonUI* m_pImportButton = nullptr;
    CButtonUI* m_pExportButton = nullptr;
    CLabelUI* m_pStatusLabel = nullptr;
    CLabelAndEditUI* m_pFirmwareRow = nullptr;
    CLabelAndEditUI* m_pHardwareRow = nullptr;
    CLabelAndEditUI* m_pSnRow = nullptr;
    CLabelAndEditUI* m_pSubFirmwareRow = nullptr;
    CButtonUI* m_pSnUnlockButton = nullptr;
    CButtonUI* m_pHardwareUnlockButton = nullptr;

    // Why the operation that WM_OPERATION reports next failed; the firmware worker sets it
    // on the UI thread before its report.
    std::string m_sOperationReason;

    bool m_bOperationsLocked = false;
    std::array<bool, kLockedControls> m_bEnabledBeforeLock{};

    bool m_bSnUnlocked = false;
    bool m_bHardwareUnlocked = false;
    bool m_bMenuMode = false;
    int32_t m_nOpenMenu = -1;
    std::vector<CControlUIEx> m_textTable;
    bool m_bChinese = true;
    // The Default command's frequencies for channel slots 0 to 8, in MHz.
    std::array<double, 9> DefaultFrequencies{458.05, 450.05, 451.05, 452.05, 453.05,
                                             454.05, 455.05, 456.05, 457.05};
    std::array<bool, kChannelSlots> m_bChannelPending{};

    // What the latest listing said of each port number the list shows.
    struct CPortInfo {
        std::string sDevice;     // as last listed
        bool bPresent = false;   // in the latest listing
    };
    std::map<unsigned int, CPortInfo> m_portInfo;

    // Stored connection indices found by LoadSettings (-1: none valid).
    int m_nStoredPort = -1;
    int m_nStoredBaud = -1;
    // The folder of the last file chosen in a file dialog, stored as "Folder" (empty: none).
    // Only the UI thread touches it: the worker's dialog runs there too.
    std::string m_sFileFolder;

private:
    // Runs fn on the UI thread for the firmware worker, which waits meanwhile: work that
    // touches controls or opens windows. Once the program is ending it is skipped (false), so
    // that no dialog appears during shutdown.
    bool RunForWorker(const std::function<void()>& fn);

    // QUORIN_TRACE=FILE: every exchange with the radio is traced there, for support.
    CTraceSink m_traceSink;
    std::unique_ptr<CRadioTrace> m_pTrace;
    // The four rows that belong to no container: channel rows 0 and 9, the power rows.
    std::vector<std::unique_ptr<CControlUI>> m_detachedRows;
    std::thread m_worker;
    // The worker sleeps on m_workerWake; the three flags change under m_workerMutex (so that
    // no wake-up is lost) and are read without it elsewhere.
    std::mutex m_workerMutex;
    std::condition_variable m_workerWake;
    std::atomic<bool> m_bUpgradeRequested{false};
    std::atomic<bool> m_bStopWorker{false};
    std::atomic<bool> m_bWorkerEnded{false};  // set by the worker as it leaves its loop

    friend class DlgMainTestAccess;
};
