// The port list of the connection settings: its entries kept up to date with the system's
// ports, its tooltip (the device, or that it is gone), and the port and rate the two lists
// choose for an operation.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "radio_link/RadioLink.h"
#include "ui/MainControls.h"
#include "ui/MainTexts.h"
#include "ui/MainView.h"

class CPortList {
public:
    CPortList(const CMainControls& ui, const CMainTexts& texts, CMainView& view)
        : m_ui(ui), m_texts(texts), m_view(view) {}

    // The first listing at start-up; without any port the commands that need one are disabled.
    void Init();
    // Brings the list up to date with the system's ports (at start-up and whenever the list
    // is opened): a number keeps its entry, also when its device is gone; a new number gets
    // an entry after the others; the selection stays.
    void Refresh();
    // The tooltip: the selected entry's device (and USB maker and product), or that it is
    // gone. Called after every selection of the list; a present port is described when the
    // tooltip is first asked for, once per listing.
    void UpdateToolTip();
    // The port and rate chosen in the connection lists (115200 for the firmware).
    CPortChoice ChosenPort(bool forFirmware) const;

private:
    // The number of the selected entry; 0 without one.
    unsigned int SelectedPort() const;

    // What the latest listing said of each port number the list shows.
    struct CPortInfo {
        std::string sDevice;    // as last listed
        bool bPresent = false;  // in the latest listing
    };

    const CMainControls& m_ui;
    const CMainTexts& m_texts;
    CMainView& m_view;
    std::map<unsigned int, CPortInfo> m_portInfo;
    // The COM number of each entry, in the list's order (entries are only ever added).
    std::vector<unsigned int> m_entryPorts;
    // The descriptions made since the latest listing, by port number; shared with the
    // tooltip's source, which may be asked after this object is gone.
    std::shared_ptr<std::map<unsigned int, std::string>> m_pDescriptions =
        std::make_shared<std::map<unsigned int, std::string>>();
};
