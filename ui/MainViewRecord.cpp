// The view's record: the parameter lists, the record shown in and collected from the
// controls, the Default command, the status line and the lock of the operation controls.
#include <algorithm>
#include <memory>
#include <utility>

#include "ui/ListEntries.h"
#include "ui/MainView.h"
#include "ui/WindowTexts.h"
#include "ui/controls/LabelAndEditUI.h"

namespace {

// Moves the parameter record between the controls and a RadioParameters value and runs the status
// line and the operation lock. InitParameterControls fills the lists first, since selections are
// indices into their entries. After that ShowParameters writes a record and CollectParameters
// reads one, while m_bShowingRecord keeps a protocol selection made by the former from refilling
// the link rates. The lock and the port state share m_bEnabledBeforeLock, indexed in the order of
// LockedControls.
std::vector<std::string> EntriesOf(const CComboBoxUI* list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list->GetCount(); ++i) entries.push_back(list->GetItemAt(i)->GetText());
    return entries;
}

}  // namespace

void FillCombo(CComboBoxUI* list, const std::vector<std::string>& texts) {
    list->RemoveAll();
    for (const std::string& text : texts) {
        auto entry = std::make_unique<CListLabelElementUI>(text);
        // The list owns an entry once Add returns true; a refused entry is destroyed at the end of
        // the loop pass.
        if (list->Add(entry.get())) (void)entry.release();
    }
}

void SelectVisible(CComboBoxUI* list, int index) {
    // An index outside the list skips this step, as there is no entry to show, but is still passed
    // on to SelectItem.
    if (index >= 0 && index < list->GetCount()) list->GetItemAt(index)->SetVisible(true);
    list->SelectItem(index);
}

void CMainView::RegisterValue(RadioField field, int channel, CControlUI* control, CLabelUI* label) {
    m_valueControls.push_back({field, channel, control, label});
}

void CMainView::InitParameterControls(Language language) {
    const RadioParameters fresh;
    for (const CValueControl& v : m_valueControls) {
        if (RadioValueOf(v.field).kind != ValueKind::List) continue;
        // The current channel's entries read in the language; the others show the values.
        FillCombo(static_cast<CComboBoxUI*>(v.pControl), v.field == RadioField::CurrentChannel
                                                             ? CurrentChannelEntries(language)
                                                             : EntryTexts(ListValues(fresh, v.field)));
    }
    FillCombo(m_ui.pRateList, EntryTexts(PortRates()));
    SelectVisible(m_ui.pRateList, 2);

    // What the radio keeps; the rule of a text counts bytes, which a Write checks.
    m_ui.pSnEdit->SetMaxChar(static_cast<int>(RadioValueOf(RadioField::SerialNumber).nMaxBytes));
    m_ui.pHardwareEdit->SetMaxChar(static_cast<int>(RadioValueOf(RadioField::HardwareVersion).nMaxBytes));

    m_ui.pFirmwareRow->SetEnabled(false);
    m_ui.pSubFirmwareRow->SetEnabled(false);
    m_ui.pHardwareRow->SetEnabled(false);
    m_ui.pSnRow->SetEnabled(false);
}

void CMainView::ApplyProtocolLinkRates() {
    // A record being shown brings its own link rates, chosen by the same rule.
    if (m_bShowingRecord) return;
    m_bProtocolUnknown = false;
    RadioParameters p;
    const int protocol = m_ui.pProtocolList->GetCurSel();
    if (protocol < 0) return;
    SelectProtocol(p, protocol);
    if (p.ProtocolType != protocol) return;
    FillCombo(m_ui.pLinkBaudList, EntryTexts(p.LinkRates));
    if (p.LinkBaudRate >= 0) m_ui.pLinkBaudList->SelectItem(p.LinkBaudRate);
}

RadioParameters CMainView::CollectParameters() const {
    RadioParameters p;
    for (const CValueControl& v : m_valueControls) {
        if (RadioValueOf(v.field).kind == ValueKind::List) {
            ListIndex(p, v.field) = static_cast<CComboBoxUI*>(v.pControl)->GetCurSel();
        } else {
            ValueText(p, v.field, v.nChannel) = v.pControl->GetText();
        }
    }
    p.bProtocolUnknown = m_bProtocolUnknown;
    p.LinkRates.clear();
    for (const std::string& entry : EntriesOf(m_ui.pLinkBaudList)) p.LinkRates.push_back(ValueOfEntry(entry));
    return p;
}

void CMainView::ShowParameters(const RadioParameters& p) {
    for (const CValueControl& v : m_valueControls) {
        if (RadioValueOf(v.field).kind == ValueKind::List) continue;
        const std::string& text = ValueText(p, v.field, v.nChannel);
        if (v.pControl->GetText() != text) v.pControl->SetText(text);
    }
    // The record's link rates are the protocol's already (the core's SelectProtocol chose
    // them): the protocol list's selection does not refill the link-rate list on the way.
    m_bShowingRecord = true;
    m_ui.pProtocolList->SelectItem(p.ProtocolType);
    m_bShowingRecord = false;
    m_bProtocolUnknown = p.bProtocolUnknown;
    if (EntriesOf(m_ui.pLinkBaudList) != EntryTexts(p.LinkRates)) FillCombo(m_ui.pLinkBaudList, EntryTexts(p.LinkRates));
    for (const CValueControl& v : m_valueControls) {
        if (RadioValueOf(v.field).kind != ValueKind::List || v.field == RadioField::ProtocolType) continue;
        static_cast<CComboBoxUI*>(v.pControl)->SelectItem(ListIndex(p, v.field));
    }
}

void CMainView::LoadDefaultFrequencies() {
    // Slot 0, with 458.05, is a hidden row; the visible rows 1 to 8 get 450.05 to 457.05, and slot
    // 9 keeps its text.
    for (size_t i = 0; i < kDefaultFrequencies.size(); ++i) {
        m_ui.pChannelEdits[i]->SetText(FormatDefaultChannel(kDefaultFrequencies[i]));
    }
}

CLabelUI* CMainView::FieldLabel(RadioField field, int channel) const {
    for (const CValueControl& v : m_valueControls) {
        if (v.field == field && (field != RadioField::Channel || v.nChannel == channel)) return v.pLabel;
    }
    return nullptr;
}

void CMainView::ShowStatus(bool ok, const std::string& caption, Language language, const std::string& reason) {
    const std::string text = FormatText(Text(ok ? WindowText::StatusSuccess : WindowText::StatusFailure, language), caption.c_str());
    // Padding 0 undoes the progress display, which uses the right side.
    m_ui.pStatusLabel->SetPadding({0, 0, 0, 0});
    m_ui.pStatusLabel->SetText(text);
    m_ui.pStatusLabel->SetBkColor(ok ? kStatusSuccessColor : kStatusFailureColor);
    m_ui.pStatusLabel->SetToolTip(reason);
}

void CMainView::ShowProgress(uint32_t x) {
    // Past 10000 the unsigned difference would wrap to a huge margin.
    x = std::min<uint32_t>(x, 10000);
    // The bar is the label narrowed from the right, measured against column 2's width of 216:
    // progress 2500 gives a margin of 162, 5000 gives 108 and 10000 gives 0. Multiplying before
    // dividing keeps the fraction, and the largest product, 2160000, fits in 32 bits.
    const uint32_t right = ((10000u - x) * 216u) / 10000u;
    m_ui.pStatusLabel->SetText("");
    m_ui.pStatusLabel->SetPadding({0, 0, static_cast<int>(right), 0});
    m_ui.pStatusLabel->SetBkColor(kProgressColor);
}

void CMainView::ShowBusy(const std::string& text) {
    m_ui.pStatusLabel->SetPadding({0, 0, 0, 0});
    m_ui.pStatusLabel->SetText(text);
    m_ui.pStatusLabel->SetBkColor(kStatusBusyColor);
    m_ui.pStatusLabel->SetToolTip("");
}

std::vector<CControlUI*> CMainView::LockedControls(bool everything) const {
    // Import and Export are locked too: their status report would replace the operation's
    // progress, which must stay until the operation's own report.
    std::vector<CControlUI*> controls = {m_ui.pConnectButton, m_ui.pDisconnectButton, m_ui.pReadButton, m_ui.pWriteButton,
                                         m_ui.pImportButton,  m_ui.pExportButton,     m_ui.pConnectItem, m_ui.pDisconnectItem,
                                         m_ui.pReadItem,      m_ui.pWriteItem,        m_ui.pImportItem,  m_ui.pExportItem};
    if (!everything) return controls;
    // The values and the port stay as the operation found them: it reads or sends them.
    for (CControlUI* c : {static_cast<CControlUI*>(m_ui.pDefaultButton), static_cast<CControlUI*>(m_ui.pSnUnlockButton),
                          static_cast<CControlUI*>(m_ui.pHardwareUnlockButton), static_cast<CControlUI*>(m_ui.pPortList),
                          static_cast<CControlUI*>(m_ui.pRateList)}) {
        controls.push_back(c);
    }
    for (const CValueControl& v : m_valueControls) controls.push_back(v.pControl);
    return controls;
}

void CMainView::LockOperations(bool lock, bool everything) {
    if (lock == m_bOperationsLocked) return;
    m_bOperationsLocked = lock;
    if (lock) {
        m_lockedControls = LockedControls(everything);
        m_bEnabledBeforeLock.assign(m_lockedControls.size(), true);
    }
    // Unlocking gives each control back the state it had, so that commands disabled for want
    // of a port stay disabled.
    for (size_t i = 0; i < m_lockedControls.size(); ++i) {
        if (lock) m_bEnabledBeforeLock[i] = m_lockedControls[i]->IsEnabled();
        m_lockedControls[i]->SetEnabled(lock ? false : m_bEnabledBeforeLock[i]);
    }
}

void CMainView::SetPortCommandsEnabled(bool enabled) {
    for (CControlUI* button : {m_ui.pConnectButton, m_ui.pDisconnectButton, m_ui.pReadButton, m_ui.pWriteButton}) {
        const size_t i = static_cast<size_t>(std::find(m_lockedControls.begin(), m_lockedControls.end(), button) -
                                             m_lockedControls.begin());
        // While locked the state comes back at the unlock.
        if (m_bOperationsLocked && i < m_bEnabledBeforeLock.size()) {
            m_bEnabledBeforeLock[i] = enabled;
        } else {
            button->SetEnabled(enabled);
        }
    }
}
