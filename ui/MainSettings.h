// The main window's stored choices: the port, the rate and the language, read at start-up
// and written at the end.
#pragma once

#include "ui/MainControls.h"
#include "ui/MainTexts.h"

class CMainSettings {
public:
    // Selects the stored rate and port where they name an entry, and sets the language.
    void Load(const CMainControls& ui, CMainTexts& texts);
    // Selects them again once the lists are complete (the language may have refilled nothing,
    // but the port list's tooltip follows the selection).
    void ApplyStored(const CMainControls& ui) const;
    // A failure leaves the old file as it was; nothing is reported.
    void Save(const CMainControls& ui, const CMainTexts& texts) const;

private:
    // Stored connection indices found by Load (-1: none valid).
    int m_nStoredPort = -1;
    int m_nStoredBaud = -1;
};
