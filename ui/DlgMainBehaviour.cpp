// What the main window does when the user acts on it: notifications, the menu procedure, the
// end of the program, and the operation message of the firmware worker and the menus.
#include <algorithm>
#include <iterator>
#include <utility>

#include "ui/DlgAbout.h"
#include "ui/DlgMain.h"
#include "ui/controls/LabelAndEditUI.h"

namespace {

// Walks the tree depth first and compares addresses only. `control` is never dereferenced, so it
// may be a bare value taken from a message, as in OnOperationMessage.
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

// Pairs of type and sender that are not named here are ignored. Menu items are absent from the
// clicks because OnControlFocused runs them.
void DlgMain::OnNotify(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    if (!sender) return;

    if (msg.sType == "click") {
        if (sender == m_ui.pCloseButton) {
            EndProgram();
        } else if (sender == m_ui.pMinimizeButton) {
            Minimize();
        } else if (sender == m_ui.pDefaultButton) {
            m_view.LoadDefaultFrequencies();
        } else if (sender == m_ui.pExportButton) {
            ExportConfig();
        } else if (sender == m_ui.pImportButton) {
            ImportConfig();
        } else if (sender == m_ui.pConnectButton) {
            ConnectRadio();
        } else if (sender == m_ui.pDisconnectButton) {
            DisconnectRadio();
        } else if (sender == m_ui.pReadButton) {
            ReadParameters();
        } else if (sender == m_ui.pWriteButton) {
            WriteParameters();
        } else if (sender == m_ui.pSnUnlockButton) {
            m_ui.pSnRow->SetEnabled(true);
            m_bSnUnlocked = true;
        } else if (sender == m_ui.pHardwareUnlockButton) {
            m_ui.pHardwareRow->SetEnabled(true);
            m_bHardwareUnlocked = true;
        }
    } else if (msg.sType == "itemselect") {
        if (sender == m_ui.pProtocolList) {
            // The link-rate entries depend on the protocol, so each choice of one rebuilds that
            // list.
            m_view.ApplyProtocolLinkRates();
        } else if (sender == m_ui.pPortList) {
            m_portList.UpdateToolTip();
        }
    } else if (msg.sType == "killfocus") {
        // Leaving an edit only marks it. The check waits for the next "setfocus" or "dropdown",
        // when the control the user went to is known and can be compared with the edit.
        if (std::find(m_ui.pChannelEdits.begin(), m_ui.pChannelEdits.end(), sender) != m_ui.pChannelEdits.end()) {
            MarkChannelPending(sender);
        }
    } else if (msg.sType == "setfocus") {
        OnControlFocused(sender);
    } else if (msg.sType == "dropdown") {
        // The lists are exempt in OnControlFocused, so a typed channel is still pending when one
        // opens and is checked here. The result is not used: the port list is refreshed even after
        // a refusal.
        ValidatePendingChannel(sender);
        // Adapters plugged in or pulled out since the list was last made show as it opens.
        if (sender == m_ui.pPortList) m_portList.Refresh();
    }
}

void DlgMain::OnControlFocused(CControlUI* sender) {
    // Going straight from a typed channel to a list (every list of the window: the values'
    // and the port's) or to a command that checks the channels itself must not stop on the
    // pending check.
    const CControlUI* const exempt[] = {
        m_ui.pCloseButton,   m_ui.pMinimizeButton,    m_ui.pDefaultButton, m_ui.pConnectButton,
        m_ui.pDisconnectButton, m_ui.pReadButton,     m_ui.pWriteButton,
    };
    const bool bList = dynamic_cast<const CComboBoxUI*>(sender) != nullptr;
    if (!bList && std::find(std::begin(exempt), std::end(exempt), sender) == std::end(exempt) &&
        !ValidatePendingChannel(sender)) {
        return;
    }

    m_menus.CloseMenus();

    if (sender == m_ui.pConnectItem) {
        ConnectRadio();
    } else if (sender == m_ui.pReadItem) {
        ReadParameters();
    } else if (sender == m_ui.pWriteItem) {
        WriteParameters();
    } else if (sender == m_ui.pDisconnectItem) {
        DisconnectRadio();
    } else if (sender == m_ui.pUpgradeItem) {
        ChooseUpgrade();
    } else if (sender == m_ui.pImportItem) {
        ImportConfig();
    } else if (sender == m_ui.pExportItem) {
        ExportConfig();
    } else if (sender == m_ui.pExitItem) {
        EndProgram();
    } else if (sender == m_ui.pLanguageItem) {
        SwitchLanguage();
    } else if (sender == m_ui.pAboutItem) {
        ShowAbout();
    } else {
        return;
    }
    // Drawn normally the next time its drop-down opens, once this press is over.
    PostMessage(WM_OPERATION, reinterpret_cast<UIWPARAM>(sender), OPERATION_RESET_MENU_ITEM);
}

void DlgMain::ShowAbout() { DlgAbout dlg(this, m_texts.GetLanguage()); }

void DlgMain::SwitchLanguage() {
    m_texts.SetLanguage(m_texts.GetLanguage() == Language::Chinese ? Language::English : Language::Chinese);
    m_texts.Apply(m_ui, *this);
    if (m_outcome.bShown) ShowOutcome();
    ShowBusy();  // an operation under way says so in the new language
}

void DlgMain::EndProgram() {
    // An upgrade or a Write stopped now leaves the radio in its loader or half-written: only
    // on Yes. The upgrade holds the operations locked for as long as it runs.
    const bool upgrade = m_eOperation == EOperation::Upgrade || (m_eOperation == EOperation::None && m_view.IsLocked());
    if (upgrade || m_eOperation == EOperation::Write) {
        const int answer = GetDesktopServices().MessageBox(
            m_texts.Text(upgrade ? WindowText::UpgradeCloseQuestion : WindowText::WriteCloseQuestion),
            m_texts.Text(upgrade ? WindowText::UpgradeFirmware : WindowText::Write),
            UIMB_YESNO | UIMB_ICONWARNING | UIMB_DEFBUTTON2);
        if (answer != UIID_YES) return;
        if (upgrade) {
            PostQuitMessage(0);
            return;
        }
    }
    // Connect, Disconnect, Read and a Write the user gave up end after the exchange under way,
    // and the program with them.
    if (m_eOperation != EOperation::None) {
        m_bStopOperation = true;
        m_bQuitAfterOperation = true;
        return;
    }
    PostQuitMessage(0);
}

void DlgMain::OnCloseRequest(int) { EndProgram(); }

void DlgMain::OnSystemClose() { EndProgram(); }

void DlgMain::OnWindowMouseMove(CDuiPoint pt) { m_menus.TrackHover(pt); }

void DlgMain::OnWindowFocusLost() { m_menus.OnFocusLost(); }

bool DlgMain::HandleCustomMessage(uint32_t msg, UIWPARAM w, UILPARAM l, UILRESULT& result) {
    return OnOperationMessage(msg, w, l, result);
}

// Returns false for other messages, so that they go on to be handled elsewhere. A WM_OPERATION
// counts as handled even when its kind is unknown.
bool DlgMain::OnOperationMessage(uint32_t msg, UIWPARAM w, UILPARAM l, UILRESULT& result) {
    if (msg != WM_OPERATION) return false;
    result = 0;
    // Kinds that name a control act only on a control of this window.
    CControlUI* control = reinterpret_cast<CControlUI*>(w);
    // For the lock and progress kinds `w` is a number, not an address. With w = 1 the cast pointer
    // matches no control and the flag is just false; those kinds do not look at it.
    const bool bOwnControl = control && IsInTree(GetManager().GetRoot(), control);
    switch (l) {
    case OPERATION_LOCK:
        // UpgradeFirmware sends 1 before the upload and 0 after its report; any value other than 1
        // unlocks.
        m_view.LockOperations(w == 1);
        break;
    case OPERATION_SUCCESS:
    case OPERATION_FAILURE:
        if (bOwnControl) {
            // UpgradeFirmware stores m_upgradeResult before it sends this message. The exchange
            // moves it into the reason and leaves an empty one behind, so a later report cannot
            // show an old failure, while this reason can still be asked again after a language
            // switch.
            ReportStatus(l == OPERATION_SUCCESS, control,
                         [this, result = std::exchange(m_upgradeResult, {})] { return FailureReason(result); });
        }
        break;
    case OPERATION_RESET_MENU_ITEM:
        if (bOwnControl) CMainMenus::ResetItem(control);
        break;
    case OPERATION_PROGRESS:
        // With bShown cleared, a language switch during the upload does not paint an earlier
        // outcome over the progress.
        m_view.ShowProgress(static_cast<uint32_t>(w));
        m_outcome.bShown = false;
        break;
    default:
        break;
    }
    return true;
}
