#include "ui/PortList.h"

#include <memory>
#include <set>
#include <vector>

#include "parameters/RadioParameters.h"
#include "ui/ListEntries.h"
#include "radio_link/SerialPorts.h"

void CPortList::Init() {
    Refresh();
    if (m_ui.pPortList->GetCount() == 0) m_view.SetPortCommandsEnabled(false);
}

void CPortList::Refresh() {
    const std::vector<CSerialPortListing> ports = ListSerialPortDevices();
    for (auto& [port, info] : m_portInfo) info.bPresent = false;
    for (const CSerialPortListing& port : ports) m_portInfo[port.nPort] = {port.sDevice, true};
    // An adapter may have changed behind a number: describe it afresh when next asked.
    m_pDescriptions->clear();

    // The entries already shown keep their places, so that the selection and the stored index
    // keep meaning the same port; new numbers come after them.
    const std::set<unsigned int> shown(m_entryPorts.begin(), m_entryPorts.end());
    const bool hadEntries = m_ui.pPortList->GetCount() > 0;
    for (const CSerialPortListing& port : ports) {
        if (shown.count(port.nPort)) continue;
        auto entry = std::make_unique<CListLabelElementUI>(PortEntry(port.nPort));
        if (!m_ui.pPortList->Add(entry.get())) continue;
        (void)entry.release();
        m_entryPorts.push_back(port.nPort);
    }
    // The first port found is chosen as at start-up, and the commands that need one work.
    if (!hadEntries && m_ui.pPortList->GetCount() > 0) {
        SelectVisible(m_ui.pPortList, 0);
        m_view.SetPortCommandsEnabled(true);
    }
    UpdateToolTip();
}

unsigned int CPortList::SelectedPort() const {
    const int sel = m_ui.pPortList->GetCurSel();
    return sel >= 0 && static_cast<size_t>(sel) < m_entryPorts.size() ? m_entryPorts[static_cast<size_t>(sel)] : 0;
}

void CPortList::UpdateToolTip() {
    const unsigned int port = SelectedPort();
    const auto info = port > 0 ? m_portInfo.find(port) : m_portInfo.end();
    if (info == m_portInfo.end()) {
        m_ui.pPortList->SetToolTip("");
    } else if (info->second.bPresent) {
        m_ui.pPortList->SetToolTipSource([descriptions = m_pDescriptions, number = port] {
            auto known = descriptions->find(number);
            if (known == descriptions->end()) known = descriptions->emplace(number, SerialPortDescription(number)).first;
            return known->second;
        });
    } else {
        m_ui.pPortList->SetToolTip(FormatText(m_texts.Text(WindowText::PortGone), info->second.sDevice.c_str()));
    }
}

CPortChoice CPortList::ChosenPort(bool forFirmware) const {
    CPortChoice port;
    port.nPort = SelectedPort();
    // The rate list shows the port rates in their order: the chosen entry's rate, by its index.
    port.nRate = forFirmware ? CRadioLink::kFirmwareRate : PortRateAt(m_ui.pRateList->GetCurSel());
    return port;
}
