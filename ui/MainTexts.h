// The main window's language: which control shows which message of the window's catalogue
// (ui/WindowTexts.cpp), and the application of a language to the controls, with the widths
// and the drop-downs' places the catalogue gives each, the window's title and the dialogs'
// language.
#pragma once

#include <vector>

#include "language/Language.h"
#include "ui/MainControls.h"
#include "ui/WindowTexts.h"

class CMainView;
class WindowImplBase;

class CMainTexts {
public:
    // Fills the table of controls and their messages from the built controls; the values'
    // labels are found through the view, by the value they name.
    void BuildTable(const CMainControls& ui, const CMainView& view);
    // Shows every text, width and place of the language in force.
    void Apply(const CMainControls& ui, WindowImplBase& window) const;

    Language GetLanguage() const { return m_bChinese ? Language::Chinese : Language::English; }
    void SetLanguage(Language language) { m_bChinese = language == Language::Chinese; }
    // A message's text in the language in force (static storage: it never dangles).
    const char* Text(WindowText message) const { return ::Text(message, GetLanguage()); }

private:
    // One entry of the table: a control, its message, and the channel number of a channel's
    // label (its message is a format).
    struct CEntry {
        CControlUI* pControl = nullptr;
        WindowText message;
        int nChannel = -1;
    };

    std::vector<CEntry> m_table;
    // The window's language, as its setting stores it ("Chinese=1").
    bool m_bChinese = true;
};
