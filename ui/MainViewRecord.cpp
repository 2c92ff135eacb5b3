// The view's record: the parameter lists, the record shown in and collected from the
// controls, the Default command, the status line and the lock of the operation controls.
#include <algorithm>
#include <memory>
#include <utility>

#include "ui/ListEntries.h"
#include "ui/MainView.h"
#include "ui/controls/LabelAndEditUI.h"

namespace {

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
        if (list->Add(entry.get())) (void)entry.release();
    }
}

void SelectVisible(CComboBoxUI* list, int index) {
    if (index >= 0 && index < list->GetCount()) list->GetItemAt(index)->SetVisible(true);
    list->SelectItem(index);
}

void CMainView::InitParameterControls(bool chinese) {
    FillCombo(m_ui.pProtocolList, EntryTexts(ProtocolNames()));
    FillCombo(m_ui.pCurrentChannelList, CurrentChannelEntries(chinese));
    FillCombo(m_ui.pHighPowerList, EntryTexts(HighPowers()));
    FillCombo(m_ui.pLowPowerList, EntryTexts(LowPowers()));
    FillCombo(m_ui.pRateList, EntryTexts(PortRates()));
    FillCombo(m_ui.pPortBaudList, EntryTexts(PortRates()));
    SelectVisible(m_ui.pRateList, 2);
    FillCombo(m_ui.pLinkBaudList, EntryTexts(DefaultLinkRates()));

    m_ui.pSnEdit->SetMaxChar(9);
    m_ui.pHardwareEdit->SetMaxChar(4);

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
    for (size_t i = 0; i < kChannelSlots; ++i) p.Channel[i] = m_ui.pChannelEdits[i]->GetText();
    p.ProtocolType = m_ui.pProtocolList->GetCurSel();
    p.CurrentChannel = m_ui.pCurrentChannelList->GetCurSel();
    p.PortBaudRate = m_ui.pPortBaudList->GetCurSel();
    p.LinkBaudRate = m_ui.pLinkBaudList->GetCurSel();
    p.HighPower = m_ui.pHighPowerList->GetCurSel();
    p.LowPower = m_ui.pLowPowerList->GetCurSel();
    p.SerialNumber = m_ui.pSnEdit->GetText();
    p.HardwareVersion = m_ui.pHardwareEdit->GetText();
    p.FirmwareVersion = m_ui.pFirmwareEdit->GetText();
    p.SubFirmwareVersion = m_ui.pSubFirmwareEdit->GetText();
    p.bProtocolUnknown = m_bProtocolUnknown;
    p.LinkRates.clear();
    for (const std::string& entry : EntriesOf(m_ui.pLinkBaudList)) p.LinkRates.push_back(ValueOfEntry(entry));
    return p;
}

void CMainView::ShowParameters(const RadioParameters& p) {
    for (size_t i = 0; i < kChannelSlots; ++i) {
        const std::string& text = p.Channel[i];
        if (m_ui.pChannelEdits[i]->GetText() != text) m_ui.pChannelEdits[i]->SetText(text);
    }
    for (auto [edit, text] : {std::pair{m_ui.pSnEdit, &p.SerialNumber}, std::pair{m_ui.pHardwareEdit, &p.HardwareVersion},
                              std::pair{m_ui.pFirmwareEdit, &p.FirmwareVersion},
                              std::pair{m_ui.pSubFirmwareEdit, &p.SubFirmwareVersion}}) {
        if (edit->GetText() != *text) edit->SetText(*text);
    }
    // The record's link rates are the protocol's already (the core's SelectProtocol chose
    // them): the protocol list's selection does not refill the link-rate list on the way.
    m_bShowingRecord = true;
    m_ui.pProtocolList->SelectItem(p.ProtocolType);
    m_bShowingRecord = false;
    m_bProtocolUnknown = p.bProtocolUnknown;
    if (EntriesOf(m_ui.pLinkBaudList) != EntryTexts(p.LinkRates)) FillCombo(m_ui.pLinkBaudList, EntryTexts(p.LinkRates));
    for (auto [list, index] : {std::pair{m_ui.pLinkBaudList, p.LinkBaudRate}, std::pair{m_ui.pCurrentChannelList, p.CurrentChannel},
                               std::pair{m_ui.pPortBaudList, p.PortBaudRate}, std::pair{m_ui.pHighPowerList, p.HighPower},
                               std::pair{m_ui.pLowPowerList, p.LowPower}}) {
        list->SelectItem(index);
    }
}

void CMainView::LoadDefaultFrequencies() {
    for (size_t i = 0; i < kDefaultFrequencies.size(); ++i) {
        m_ui.pChannelEdits[i]->SetText(FormatDefaultChannel(kDefaultFrequencies[i]));
    }
}

CLabelUI* CMainView::FieldLabel(RadioField field, int channel) const {
    switch (field) {
    case RadioField::Channel:
        return channel >= 0 && channel < kChannelSlots ? m_ui.pChannelLabels[static_cast<size_t>(channel)] : nullptr;
    case RadioField::ProtocolType: return m_ui.pProtocolLabel;
    case RadioField::CurrentChannel: return m_ui.pCurrentChannelLabel;
    case RadioField::PortBaudRate: return m_ui.pPortBaudLabel;
    case RadioField::LinkBaudRate: return m_ui.pLinkBaudLabel;
    case RadioField::HighPower: return m_ui.pHighPowerLabel;
    case RadioField::LowPower: return m_ui.pLowPowerLabel;
    case RadioField::SerialNumber: return m_ui.pSnLabel;
    case RadioField::HardwareVersion: return m_ui.pHardwareLabel;
    case RadioField::FirmwareVersion: return m_ui.pFirmwareLabel;
    case RadioField::SubFirmwareVersion: return m_ui.pSubFirmwareLabel;
    case RadioField::None: break;
    }
    return nullptr;
}

void CMainView::ShowStatus(bool ok, const std::string& caption, bool chinese, const std::string& reason) {
    std::string text = caption;
    if (chinese) {
        text += ok ? "成功" : "失败";
    } else {
        text += ok ? " Success" : " Failure";
    }
    // Padding 0 undoes the progress display, which uses the right side.
    m_ui.pStatusLabel->SetPadding({0, 0, 0, 0});
    m_ui.pStatusLabel->SetText(text);
    m_ui.pStatusLabel->SetBkColor(ok ? kStatusSuccessColor : kStatusFailureColor);
    m_ui.pStatusLabel->SetToolTip(reason);
}

void CMainView::ShowProgress(uint32_t x) {
    // Past 10000 the unsigned difference would wrap to a huge margin.
    x = std::min<uint32_t>(x, 10000);
    const uint32_t right = ((10000u - x) * 216u) / 10000u;
    m_ui.pStatusLabel->SetText("");
    m_ui.pStatusLabel->SetPadding({0, 0, static_cast<int>(right), 0});
    m_ui.pStatusLabel->SetBkColor(kProgressColor);
}

std::array<CControlUI*, CMainView::kLockedControls> CMainView::LockedControls() const {
    // Import and Export are locked too: their status report would replace the upload's
    // progress bar, which must stay until the upgrade's own report.
    return {m_ui.pConnectButton, m_ui.pDisconnectButton, m_ui.pReadButton, m_ui.pWriteButton,
            m_ui.pImportButton,  m_ui.pExportButton,     m_ui.pConnectItem, m_ui.pDisconnectItem,
            m_ui.pReadItem,      m_ui.pWriteItem,        m_ui.pImportItem,  m_ui.pExportItem};
}

void CMainView::LockOperations(bool lock) {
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

void CMainView::SetPortCommandsEnabled(bool enabled) {
    const std::array<CControlUI*, kLockedControls> controls = LockedControls();
    for (CControlUI* button : {m_ui.pConnectButton, m_ui.pDisconnectButton, m_ui.pReadButton, m_ui.pWriteButton}) {
        const size_t i = static_cast<size_t>(std::find(controls.begin(), controls.end(), button) - controls.begin());
        // While locked the state comes back at the unlock.
        if (m_bOperationsLocked) {
            m_bEnabledBeforeLock[i] = enabled;
        } else {
            button->SetEnabled(enabled);
        }
    }
}
