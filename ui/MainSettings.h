// The main window's stored choices: the port, the rate, the language and the file dialogs'
// folder, read at start-up and written at the end.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/MainControls.h"
#include "ui/MainTexts.h"

class CMainSettings {
public:
    // Selects the stored rate and port where they name an entry (the port by its stored name
    // when that is listed), and takes the language and the folder.
    void Load(const CMainControls& ui, CMainTexts& texts);
    // Selects the stored rate and port again once the language is applied, as at the start.
    void ApplyStored(const CMainControls& ui) const;
    // Writes only when the choices differ from what Load read or the last Save wrote, so that
    // ending the program does not touch the disk for nothing. A failure leaves the old file as
    // it was; nothing is reported.
    void Save(const CMainControls& ui, const CMainTexts& texts);

    // The folder of the last file chosen in a file dialog, stored as "Folder" (empty: none).
    // Only the UI thread touches it: the worker's dialog runs there too.
    std::string& FileFolder() { return m_sFileFolder; }

private:
    std::string m_sFileFolder;
    // Stored connection indices found by Load (-1: none valid).
    int m_nStoredPort = -1;
    int m_nStoredBaud = -1;
    // The file's values as read or last written; false while the file's content is unknown.
    std::vector<std::pair<std::string, std::string>> m_stored;
    bool m_bStoredKnown = false;
};
