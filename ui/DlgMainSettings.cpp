// The stored choices (port, rate, language, the file dialogs' folder): read at start-up,
// written at the end. Names the program does not know are passed over.
#include <string>
#include <utility>
#include <vector>

#include "parameters/RadioParameters.h"
#include "parameters/SettingsFile.h"
#include "ui/DlgMain.h"

namespace {

// A stored index is taken only when it names an entry of the list; the entry is marked
// visible first so that the list does not refuse it.
int SelectStored(CComboBoxUI* list, const std::string& value) {
    const int n = LeadingInt(value);
    if (n < 0 || n >= list->GetCount()) return -1;
    list->GetItemAt(n)->SetVisible(true);
    list->SelectItem(n);
    return n;
}

}  // namespace

void DlgMain::LoadSettings() {
    std::vector<std::pair<std::string, std::string>> values;
    if (!ReadSettingsFile(SettingsFilePath(), values)) return;
    for (const auto& [name, value] : values) {
        if (name == "Baud") {
            const int n = SelectStored(m_pRateList, value);
            if (n >= 0) m_nStoredBaud = n;
        } else if (name == "Port") {
            const int n = SelectStored(m_pPortList, value);
            if (n >= 0) m_nStoredPort = n;
        } else if (name == "Chinese") {
            m_bChinese = LeadingInt(value) == 1;
        } else if (name == "Folder") {
            m_sFileFolder = value;
        }
    }
}

void DlgMain::ApplyStoredConnection() {
    for (auto [list, index] : {std::pair{m_pRateList, m_nStoredBaud}, std::pair{m_pPortList, m_nStoredPort}}) {
        if (index < 0 || index >= list->GetCount()) continue;
        list->GetItemAt(index)->SetVisible(true);
        list->SelectItem(index);
    }
    UpdatePortToolTip();
}

void DlgMain::SaveSettings() {
    if (!m_pPortList || !m_pRateList) return;  // the window was never built
    // A failure leaves the old file as it was; nothing is reported.
    std::vector<std::pair<std::string, std::string>> values{{"Port", std::to_string(m_pPortList->GetCurSel())},
                                                            {"Baud", std::to_string(m_pRateList->GetCurSel())},
                                                            {"Chinese", m_bChinese ? "1" : "0"}};
    // A folder the store cannot hold (too long a path) is left out rather than losing the rest.
    if (!m_sFileFolder.empty() && IsStorableSetting("Folder", m_sFileFolder)) values.emplace_back("Folder", m_sFileFolder);
    (void)WriteSettingsFile(SettingsFilePath(), values);
}
