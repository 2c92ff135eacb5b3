// The parameter controls: filling the lists, the protocol's link rates, the Default command
// and the check of a typed channel frequency.
#include <cstdio>
#include <memory>
#include <set>

#include "parameters/RadioParameters.h"
#include "radio_link/SerialPorts.h"
#include "ui/DlgMain.h"
#include "ui/controls/LabelAndEditUI.h"

namespace {

// Selects an entry after marking it visible, so that the list does not refuse it.
void SelectVisible(CComboBoxUI* list, int index) {
    if (index >= 0 && index < list->GetCount()) list->GetItemAt(index)->SetVisible(true);
    list->SelectItem(index);
}

}  // namespace

// Replaces all entries. Their order matters, because the selection is stored and restored as an
// index.
void FillCombo(CComboBoxUI* list, const std::vector<std::string>& texts) {
    list->RemoveAll();
    for (const std::string& text : texts) {
        auto entry = std::make_unique<CListLabelElementUI>(text);
        // The list owns the entry once Add returns true, so the unique_ptr lets go of it. After a
        // false it still owns the entry and deletes it.
        if (list->Add(entry.get())) (void)entry.release();
    }
}

void DlgMain::InitParameterControls() {
    RefreshPortList();
    // RefreshPortList only ever enables the port commands, so the start without a port has to
    // disable them here.
    if (m_pPortList->GetCount() == 0) SetPortCommandsEnabled(false);

    FillParameterLists();

    m_pSnEdit->SetMaxChar(9);
    m_pHardwareEdit->SetMaxChar(4);

    // The two firmware rows have no Unlock button. The hardware and serial number rows are enabled
    // again by theirs, in OnNotify.
    m_pFirmwareRow->SetEnabled(false);
    m_pSubFirmwareRow->SetEnabled(false);
    m_pHardwareRow->SetEnabled(false);
    m_pSnRow->SetEnabled(false);
}

void DlgMain::FillParameterLists() {
    std::vector<std::string> protocols;
    // The entries follow the order of the table, so a list index is also a table index.
    // ApplyProtocolLinkRates relies on this.
    for (const ProtocolInfo& info : ProtocolLinkRates()) protocols.emplace_back(info.pszEntry);
    FillCombo(m_pProtocolList, protocols);
    FillCombo(m_pCurrentChannelList, CurrentChannelEntries(m_bChinese));
    FillCombo(m_pHighPowerList, HighPowerEntries());
    FillCombo(m_pLowPowerList, LowPowerEntries());
    FillCombo(m_pRateList, PortRateEntries());
    FillCombo(m_pPortBaudList, PortRateEntries());
    // This is the rate of the computer's own port, and the third entry is chosen for it.
    // m_pPortBaudList has the same entries but is a parameter of the record; CollectParameters
    // reads that one and not this.
    SelectVisible(m_pRateList, 2);
    FillCombo(m_pLinkBaudList, DefaultLinkRateEntries());
}

void DlgMain::ApplyProtocolLinkRates() {
    const int p = m_pProtocolList->GetCurSel();
    const std::vector<ProtocolInfo>& table = ProtocolLinkRates();
    // A negative index or one past the table leaves the link-rate list as it was.
    if (p < 0 || p >= static_cast<int>(table.size())) return;
    const ProtocolInfo& info = table[static_cast<size_t>(p)];
    FillCombo(m_pLinkBaudList, info.linkRates);
    // A negative default means that the protocol names none, and no selection is made here.
    if (info.nDefaultLinkRate >= 0) m_pLinkBaudList->SelectItem(info.nDefaultLinkRate);
}

// Takes the controls as they stand, without checking: edits as text, lists as the selected index.
// ImportConfig starts from this record, so what the file does not set keeps its value in the
// window.
RadioParameters DlgMain::CollectParameters() const {
    RadioParameters p;
    for (int i = 0; i < kChannelSlots; ++i) p.Channel[static_cast<size_t>(i)] = m_pChannelEdits[i]->GetText();
    p.ProtocolType = m_pProtocolList->GetCurSel();
    p.CurrentChannel = m_pCurrentChannelList->GetCurSel();
    p.PortBaudRate = m_pPortBaudList->GetCurSel();
    p.LinkBaudRate = m_pLinkBaudList->GetCurSel();
    p.HighPower = m_pHighPowerList->GetCurSel();
    p.LowPower = m_pLowPowerList->GetCurSel();
    p.SerialNumber = m_pSnEdit->GetText();
    p.HardwareVersion = m_pHardwareEdit->GetText();
    p.FirmwareVersion = m_pFirmwareEdit->GetText();
    p.SubFirmwareVersion = m_pSubFirmwareEdit->GetText();
    // The link-rate list changes with the protocol, so LinkBaudRate means something only together
    // with the entries it points into. Both go into the record.
    p.LinkRateEntries.clear();
    for (int i = 0; i < m_pLinkBaudList->GetCount(); ++i) p.LinkRateEntries.push_back(m_pLinkBaudList->GetItemAt(i)->GetText());
    return p;
}

void DlgMain::ShowParameters(const RadioParameters& p) {
    for (int i = 0; i < kChannelSlots; ++i) {
        const std::string& text = p.Channel[static_cast<size_t>(i)];
        if (m_pChannelEdits[i]->GetText() != text) m_pChannelEdits[i]->SetText(text);
    }
    // The pairs hold pointers to the strings of `p`, which outlives the loop, so the texts are not
    // copied.
    for (auto [edit, text] : {std::pair{m_pSnEdit, &p.SerialNumber}, std::pair{m_pHardwareEdit, &p.HardwareVersion},
                              std::pair{m_pFirmwareEdit, &p.FirmwareVersion},
                              std::pair{m_pSubFirmwareEdit, &p.SubFirmwareVersion}}) {
        if (edit->GetText() != *text) edit->SetText(*text);
    }
    // The protocol first: selecting it anew refills the link-rate list, which then takes the
    // record's entries and selection.
    m_pProtocolList->SelectItem(p.ProtocolType);
    std::vector<std::string> entries;
    for (int i = 0; i < m_pLinkBaudList->GetCount(); ++i) entries.push_back(m_pLinkBaudList->GetItemAt(i)->GetText());
    // Comparing first avoids a refill when the protocol's own entries already match. If the
    // protocol brought three rates and the record holds two, the list is rebuilt with those two
    // before an index is selected.
    if (entries != p.LinkRateEntries) FillCombo(m_pLinkBaudList, p.LinkRateEntries);
    for (auto [list, index] : {std::pair{m_pLinkBaudList, p.LinkBaudRate}, std::pair{m_pCurrentChannelList, p.CurrentChannel},
                               std::pair{m_pPortBaudList, p.PortBaudRate}, std::pair{m_pHighPowerList, p.HighPower},
                               std::pair{m_pLowPowerList, p.LowPower}}) {
        // The link-rate index comes only after its list has its final entries; selected earlier,
        // it would be lost or point at another rate.
        list->SelectItem(index);
    }
}

// Default i goes to slot i, so DefaultFrequencies must not hold more values than there are channel
// slots.
void DlgMain::LoadDefaultFrequencies() {
    for (size_t i = 0; i < DefaultFrequencies.size(); ++i) {
        m_pChannelEdits[i]->SetText(FormatDefaultChannel(DefaultFrequencies[i]));
    }
}

void DlgMain::MarkChannelPending(CControlUI* edit) {
    for (bool pending : m_bChannelPending) {
        if (pending) return;  // at most one edit waits for its check
    }
    // A control that is not a channel edit matches no slot and leaves no mark.
    for (int i = 0; i < kChannelSlots; ++i) {
        if (m_pChannelEdits[i] == edit) {
            m_bChannelPending[i] = true;
            return;
        }
    }
}

// Returns false only when a channel was refused; the caller then stops. An edit is not checked
// while `sender` is that same edit, so going back to it keeps it pending.
bool DlgMain::ValidatePendingChannel(CControlUI* sender) {
    int slot = -1;
    for (int i = 0; i < kChannelSlots; ++i) {
        if (m_bChannelPending[i] && m_pChannelEdits[i] != sender) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return true;

    CEditUI* edit = m_pChannelEdits[slot];
    const std::string text = edit->GetText();
    bool ok = true;
    // A blank channel is accepted and left as it is.
    if (!TrimBlanks(text).empty()) {
        const double x = LeadingDouble(text);
        // Both limits belong to the range. A NaN would fail both comparisons and so be refused.
        if (x >= kMinFrequency && x <= kMaxFrequency) {
            edit->SetText(FormatChannel(x));
        } else {
            char message[64];
            // The slot index is the number shown to the user: slot 3 gives "Channel3", since the
            // visible rows are 1 to 8.
            std::snprintf(message, sizeof message, m_bChinese ? "频道%d: 无效！" : "Channel%d: Invalid!", slot);
            GetDesktopServices().MessageBox(message, m_bChinese ? "错误" : "Error", UIMB_ICONERROR);
            // The edit keeps what was typed and takes the focus back; the check of that
            // "setfocus" finds the edit itself pending and passes.
            m_pm.SetFocus(edit);
            ok = false;
        }
    }
    // Cleared after a refusal too. The edit has the focus again and is marked anew when it is next
    // left.
    m_bChannelPending[slot] = false;
    return ok;
}

void DlgMain::RefreshPortList() {
    const std::vector<CSerialPortListing> ports = ListSerialPortDevices();
    // Ports are never dropped from m_portInfo, only marked absent, and the loop below marks the
    // found ones present again. If port 3 is pulled out, its entry keeps the device name for the
    // tooltip.
    for (auto& [port, info] : m_portInfo) info.bPresent = false;
    for (const CSerialPortListing& port : ports) m_portInfo[port.nPort] = {port.sDevice, true};

    // The entries already shown keep their places, so that the selection and the stored index
    // keep meaning the same port; new numbers come after them.
    std::set<int> shown;
    for (int i = 0; i < m_pPortList->GetCount(); ++i) shown.insert(PortOfEntry(m_pPortList->GetItemAt(i)->GetText()));
    // Read before the loop adds anything, to tell the first port found from one more port. Later
    // refreshes leave the selection alone.
    const bool hadEntries = m_pPortList->GetCount() > 0;
    for (const CSerialPortListing& port : ports) {
        if (shown.count(static_cast<int>(port.nPort))) continue;
        auto entry = std::make_unique<CListLabelElementUI>(PortEntry(port.nPort));
        if (m_pPortList->Add(entry.get())) (void)entry.release();
    }
    // The first port found is chosen as at start-up, and the commands that need one work.
    if (!hadEntries && m_pPortList->GetCount() > 0) {
        SelectVisible(m_pPortList, 0);
        SetPortCommandsEnabled(true);
    }
    // Needed even when no entry was added, because the selected port may have gone or come back.
    UpdatePortToolTip();
}

void DlgMain::UpdatePortToolTip() {
    const int port = PortOfEntry(m_pPortList->GetText());
    // The test for a positive number comes before the cast, which would turn a negative one into a
    // large port number. Without a valid port the tooltip is emptied.
    const auto info = port > 0 ? m_portInfo.find(static_cast<unsigned int>(port)) : m_portInfo.end();
    if (info == m_portInfo.end()) {
        m_pPortList->SetToolTip("");
    } else if (info->second.bPresent) {
        // A present port is described afresh, while for one that is gone only the stored device
        // name is left to show.
        m_pPortList->SetToolTip(SerialPortDescription(static_cast<unsigned int>(port)));
    } else {
        m_pPortList->SetToolTip(Tr("设备已不存在（已拔出）：", "The device is gone (unplugged): ") + info->second.sDevice);
    }
}
