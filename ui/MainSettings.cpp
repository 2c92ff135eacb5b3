// The stored choices (port, rate, language, the file dialogs' folder): read at start-up,
// written at the end. Names the program does not know are passed over. The port is stored by
// its place in the list ("Port", as files of older versions have it) and by its name
// ("PortName"), which wins when that port is listed: the list's order changes with the ports
// plugged in.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "parameters/RadioParameters.h"
#include "parameters/SettingsFile.h"
#include "parameters/UserLanguage.h"
#include "ui/MainSettings.h"
#include "ui/WindowTexts.h"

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

void CMainSettings::Load(const CMainControls& ui, CMainTexts& texts) {
    const std::string path = SettingsFilePath();
    if (!IsSafeSettingsPath(path)) {
        // Said once, here: Save then stores nothing, as the store refuses the place.
        const std::string where = path.empty() ? std::string() : " (" + path + ")";
        const std::string text = FormatText(Text(WindowText::SettingsUnsafe, LocaleLanguage()), where.c_str());
        std::fprintf(stderr, "quorin-config: %s\n", text.c_str());
        return;
    }
    if (!ReadSettingsFile(path, m_stored)) return;
    m_bStoredKnown = true;
    std::string portName;
    for (const auto& [name, value] : m_stored) {
        if (name == "Baud") {
            const int n = SelectStored(ui.pRateList, value);
            if (n >= 0) m_nStoredBaud = n;
        } else if (name == "Port") {
            const int n = SelectStored(ui.pPortList, value);
            if (n >= 0) m_nStoredPort = n;
        } else if (name == "Chinese") {
            texts.SetLanguage(LeadingInt(value) == 1 ? Language::Chinese : Language::English);
        } else if (name == "Folder") {
            m_sFileFolder = value;
        } else if (name == "PortName") {
            portName = TrimBlanks(value);
        }
    }
    for (int i = 0; !portName.empty() && i < ui.pPortList->GetCount(); ++i) {
        if (TrimBlanks(ui.pPortList->GetItemAt(i)->GetText()) != portName) continue;
        m_nStoredPort = SelectStored(ui.pPortList, std::to_string(i));
        break;
    }
}

void CMainSettings::ApplyStored(const CMainControls& ui) const {
    for (auto [list, index] : {std::pair{ui.pRateList, m_nStoredBaud}, std::pair{ui.pPortList, m_nStoredPort}}) {
        if (index < 0 || index >= list->GetCount()) continue;
        list->GetItemAt(index)->SetVisible(true);
        list->SelectItem(index);
    }
}

void CMainSettings::Save(const CMainControls& ui, const CMainTexts& texts) {
    if (!ui.pPortList || !ui.pRateList) return;  // the window was never built
    // A failure leaves the old file as it was; nothing is reported.
    std::vector<std::pair<std::string, std::string>> values{{"Port", std::to_string(ui.pPortList->GetCurSel())},
                                                            {"Baud", std::to_string(ui.pRateList->GetCurSel())},
                                                            {"Chinese", texts.GetLanguage() == Language::Chinese ? "1" : "0"}};
    const std::string portName = TrimBlanks(ui.pPortList->GetText());
    if (!portName.empty()) values.emplace_back("PortName", portName);
    // A folder the store cannot hold (too long a path) is left out rather than losing the rest.
    if (!m_sFileFolder.empty() && IsStorableSetting("Folder", m_sFileFolder)) values.emplace_back("Folder", m_sFileFolder);
    if (m_bStoredKnown && values == m_stored) return;
    if (!WriteSettingsFile(SettingsFilePath(), values)) return;
    m_stored = std::move(values);
    m_bStoredKnown = true;
}
