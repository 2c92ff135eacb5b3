// The main window's texts and language: the table of every caption in Chinese and English,
// and the application of a language to the controls, the widths that follow it, the
// drop-downs' places, the window's title and the dialogs' language.
#pragma once

#include <string>
#include <vector>

#include "language/Language.h"
#include "ui/MainControls.h"

class CMainView;
class WindowImplBase;

class CMainTexts {
public:
    // The window's title in each language (the caption and the title bar's label).
    static const char* const kTitleChinese;
    static const char* const kTitleEnglish;

    // Fills the text table from the built controls; the values' labels are found through the
    // view, by the value they name.
    void BuildTable(const CMainControls& ui, const CMainView& view);
    // Shows every text, width and place of the language in force.
    void Apply(const CMainControls& ui, WindowImplBase& window) const;

    Language GetLanguage() const { return m_bChinese ? Language::Chinese : Language::English; }
    void SetLanguage(Language language) { m_bChinese = language == Language::Chinese; }
    // The language's member of a pair (a copy: a temporary argument may not outlive the call).
    std::string Tr(const std::string& chinese, const std::string& english) const {
        return m_bChinese ? chinese : english;
    }

private:
    // One entry of the text table: a control and its two texts.
    struct CEntry {
        CControlUI* pControl = nullptr;
        std::string sChinese;
        std::string sEnglish;
    };
    // The entries from first to last in table order take the width.
    void SetWidthRun(CControlUI* first, CControlUI* last, int width) const;

    std::vector<CEntry> m_table;
    // The window's language, as its setting stores it ("Chinese=1").
    bool m_bChinese = true;
};
