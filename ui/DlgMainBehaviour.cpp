// What the main window does when the user acts on it: notifications, the three drop-down
// menus, and the operation message of the firmware worker and the menus.
#include <algorithm>
#include <iterator>
#include <utility>

#include "ui/DlgAbout.h"
#include "ui/DlgMain.h"
#include "ui/controls/LabelAndEditUI.h"

namespace {

const char* const kHeaderHotImage = "res='175' restype='png' corner='3,3,3,3'";
const char* const kHeaderOpenImage = "res='184' restype='png' corner='2,2,2,2'";

bool IsInTree(const CControlUI* node, const CControlUI* control) {
    if (node == control) return true;
    const auto* container = dynamic_cast<const CContainerUI*>(node);
    if (!container) return false;
    for (const auto& child : container->GetItems()) {
        if (IsInTree(child.get(), control)) return true;
    }
    return false;
}

}  // namespace

void DlgMain::OnNotify(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    if (!sender) return;

    if (msg.sType == "click") {
        if (sender == m_pCloseButton) {
            EndProgram();
        } else if (sender == m_pMinimizeButton) {
            Minimize();
        } else if (sender == m_pDefaultButton) {
            LoadDefaultFrequencies();
        } else if (sender == m_pExportButton) {
            ExportConfig();
        } else if (sender == m_pImportButton) {
            ImportConfig();
        } else if (sender == m_pConnectButton) {
            ConnectRadio();
        } else if (sender == m_pDisconnectButton) {
            DisconnectRadio();
        } else if (sender == m_pReadButton) {
            ReadParameters();
        } else if (sender == m_pWriteButton) {
            WriteParameters();
        } else if (sender == m_pSnUnlockButton) {
            m_pSnRow->SetEnabled(true);
            m_bSnUnlocked = true;
        } else if (sender == m_pHardwareUnlockButton) {
            m_pHardwareRow->SetEnabled(true);
            m_bHardwareUnlocked = true;
        }
    } else if (msg.sType == "itemselect") {
        if (sender == m_pProtocolList) {
            ApplyProtocolLinkRates();
        } else if (sender == m_pPortList) {
            UpdatePortToolTip();
        }
    } else if (msg.sType == "killfocus") {
        if (std::find(m_pChannelEdits.begin(), m_pChannelEdits.end(), sender) != m_pChannelEdits.end()) {
            MarkChannelPending(sender);
        }
    } else if (msg.sType == "setfocus") {
        OnControlFocused(sender);
    } else if (msg.sType == "dropdown") {
        ValidatePendingChannel(sender);
        // Adapters plugged in or pulled out since the list was last made show as it opens.
        if (sender == m_pPortList) RefreshPortList();
    }
}

void DlgMain::OnControlFocused(CControlUI* sender) {
    // Going straight from a typed channel to a list or to a command that checks the channels
    // itself must not stop on the pending check.
    const CControlUI* const exempt[] = {
        m_pCloseButton,  m_pMinimizeButton, m_pProtocolList,   m_pCurrentChannelList, m_pPortBaudList,
        m_pLinkBaudList, m_pHighPowerList,  m_pLowPowerList,   m_pPortList,           m_pRateList,
        m_pDefaultButton, m_pConnectButton, m_pDisconnectButton, m_pReadButton,       m_pWriteButton,
    };
    if (std::find(std::begin(exempt), std::end(exempt), sender) == std::end(exempt) &&
        !ValidatePendingChannel(sender)) {
        return;
    }

    CloseMenus();

    if (sender == m_pConnectItem) {
        ConnectRadio();
    } else if (sender == m_pReadItem) {
        ReadParameters();
    } else if (sender == m_pWriteItem) {
        WriteParameters();
    } else if (sender == m_pDisconnectItem) {
        DisconnectRadio();
    } else if (sender == m_pUpgradeItem) {
        RequestUpgrade();
    } else if (sender == m_pImportItem) {
        ImportConfig();
    } else if (sender == m_pExportItem) {
        ExportConfig();
    } else if (sender == m_pExitItem) {
        EndProgram();
    } else if (sender == m_pLanguageItem) {
        SwitchLanguage();
    } else if (sender == m_pAboutItem) {
        ShowAbout();
    } else {
        return;
    }
    // Drawn normally the next time its drop-down opens, once this press is over.
    PostMessage(WM_OPERATION, reinterpret_cast<UIWPARAM>(sender), OPERATION_RESET_MENU_ITEM);
}

void DlgMain::ShowAbout() { DlgAbout dlg(this, m_bChinese); }

void DlgMain::EndProgram() {
    // The upgrade holds the operations locked for as long as it runs.
    if (m_bOperationsLocked) {
        const int answer = GetDesktopServices().MessageBox(
            Tr("程序升级仍在进行，现在关闭会使电台停留在引导程序中。\n确定要关闭吗？",
               "The firmware upgrade is still running. Closing now leaves the radio in its loader.\n"
               "Close anyway?"),
            Tr("升级程序", "Upgrade Firmware"), UIMB_YESNO | UIMB_ICONWARNING | UIMB_DEFBUTTON2);
        if (answer != UIID_YES) return;
    }
    PostQuitMessage(0);
}

void DlgMain::OnCloseRequest(int) { EndProgram(); }

void DlgMain::OnSystemClose() { EndProgram(); }

bool DlgMain::IsHeaderFocused() const {
    const CControlUI* focus = GetManager().GetFocus();
    return focus && (focus == m_pFileHeader || focus == m_pLanguageHeader || focus == m_pHelpHeader);
}

void DlgMain::CloseMenus() {
    m_bMenuMode = IsHeaderFocused();
    if (m_bMenuMode) return;
    m_pFileDropDown->SetVisible(false);
    m_pLanguageDropDown->SetVisible(false);
    m_pHelpDropDown->SetVisible(false);
    for (CButtonUI* header : {m_pFileHeader, m_pLanguageHeader, m_pHelpHeader}) {
        header->SetHotImage(kHeaderHotImage);
        header->SetNormalImage("");
    }
    m_nOpenMenu = -1;
}

void DlgMain::TrackMenuHover(CDuiPoint pt) {
    if (!m_bMenuMode) return;
    const CControlUI* hit = GetManager().FindControl(pt);
    for (int i = 0; i < GetMenuCount(); ++i) {
        if (hit && hit == GetMenuHeader(i)) OpenMenu(i);
    }
}

CControlUI* DlgMain::GetMenuHeader(int i) const {
    CButtonUI* const headers[] = {m_pFileHeader, m_pLanguageHeader, m_pHelpHeader};
    return i >= 0 && i < 3 ? headers[i] : nullptr;
}

CContainerUI* DlgMain::GetMenuDropDown(int i) const {
    CVerticalLayoutUI* const dropDowns[] = {m_pFileDropDown, m_pLanguageDropDown, m_pHelpDropDown};
    return i >= 0 && i < 3 ? dropDowns[i] : nullptr;
}

int DlgMain::GetMenuAccessKey(int i) const {
    static const int keys[] = {'F', 'L', 'H'};
    return i >= 0 && i < 3 ? keys[i] : 0;
}

void DlgMain::OpenMenu(int b) {
    CButtonUI* const headers[] = {m_pFileHeader, m_pLanguageHeader, m_pHelpHeader};
    for (int i = 0; i < 3; ++i) GetMenuDropDown(i)->SetVisible(i == b);
    if (b == m_nOpenMenu) return;
    m_nOpenMenu = b;
    for (int i = 0; i < 3; ++i) {
        headers[i]->SetHotImage(i == b ? kHeaderOpenImage : "");
        headers[i]->SetNormalImage(i == b ? kHeaderOpenImage : "");
    }
}

void DlgMain::OnWindowMouseMove(CDuiPoint pt) { TrackMenuHover(pt); }

void DlgMain::OnWindowFocusLost() {
    // The focus moved to the minimise button closes the menus through its "setfocus".
    if (IsHeaderFocused()) m_pMinimizeButton->SetFocus();
    CloseMenus();
}

bool DlgMain::HandleCustomMessage(uint32_t msg, UIWPARAM w, UILPARAM l, UILRESULT& result) {
    return OnOperationMessage(msg, w, l, result);
}

bool DlgMain::OnOperationMessage(uint32_t msg, UIWPARAM w, UILPARAM l, UILRESULT& result) {
    if (msg != WM_OPERATION) return false;
    result = 0;
    // Kinds that name a control act only on a control of this window.
    CControlUI* control = reinterpret_cast<CControlUI*>(w);
    const bool bOwnControl = control && IsInTree(GetManager().GetRoot(), control);
    switch (l) {
    case OPERATION_LOCK:
        LockOperations(w == 1);
        break;
    case OPERATION_SUCCESS:
    case OPERATION_FAILURE:
        if (bOwnControl) ReportStatus(l == OPERATION_SUCCESS, control, std::exchange(m_sOperationReason, {}));
        break;
    case OPERATION_RESET_MENU_ITEM:
        if (bOwnControl) ResetMenuItem(control);
        break;
    case OPERATION_PROGRESS:
        ShowProgress(static_cast<uint32_t>(w));
        break;
    default:
        break;
    }
    return true;
}

std::array<CControlUI*, DlgMain::kLockedControls> DlgMain::LockedControls() const {
    // Import and Export are locked too: their status report closes the port that the
    // upgrade is using.
    return {m_pConnectButton, m_pDisconnectButton, m_pReadButton, m_pWriteButton, m_pImportButton, m_pExportButton,
            m_pConnectItem,   m_pDisconnectItem,   m_pReadItem,   m_pWriteItem,   m_pImportItem,   m_pExportItem};
}

void DlgMain::LockOperations(bool lock) {
    if (lock == m_bOperationsLocked) return;
    m_bOperationsLocked = lock;
    const std::array<CControlUI*, kLockedControls> controls = LockedControls();
    // Unlocking gives each control back the state it had, so that commands disabled for want
    // of a port stay disabled.
    for (size_t i = 0; i < controls.size(); ++i) {
        if (lock) m_bEnabledBeforeLock[i] = controls[i]->IsEnabled();
        controls[i]->SetEnabled(lock ? false : m_bEnabledBeforeLock[i]);
    }
}

void DlgMain::SetPortCommandsEnabled(bool enabled) {
    const std::array<CControlUI*, kLockedControls> controls = LockedControls();
    for (CControlUI* button : {m_pConnectButton, m_pDisconnectButton, m_pReadButton, m_pWriteButton}) {
        const size_t i = static_cast<size_t>(std::find(controls.begin(), controls.end(), button) - controls.begin());
        // While locked the state comes back at the unlock.
        if (m_bOperationsLocked) {
            m_bEnabledBeforeLock[i] = enabled;
        } else {
            button->SetEnabled(enabled);
        }
    }
}

void DlgMain::ShowProgress(uint32_t x) {
    // Past 10000 the unsigned difference would wrap to a huge margin.
    x = std::min<uint32_t>(x, 10000);
    const uint32_t right = ((10000u - x) * 216u) / 10000u;
    m_pStatusLabel->SetText("");
    m_pStatusLabel->SetPadding({0, 0, static_cast<int>(right), 0});
    m_pStatusLabel->SetBkColor(0xFF3333FF);
}

void DlgMain::ResetMenuItem(CControlUI* item) {
    // Disabling on the way clears the item's hot and pushed state.
    item->SetEnabled(!item->IsEnabled());
    item->SetEnabled(!item->IsEnabled());
}
