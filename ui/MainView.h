// The main window's view: builds the controls into the window's root and names them, holds
// them, shows and collects the parameter record, shows the status line, and locks the
// operation controls while an upgrade runs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "language/Language.h"

#include "parameters/RadioValues.h"
#include "ui/MainControls.h"

class CAccessibilityUI;
class CMainTexts;

// Replaces all entries of a list by the texts; the list then has no selection.
void FillCombo(CComboBoxUI* list, const std::vector<std::string>& texts);
// Selects an entry after marking it visible, so that the list does not refuse it.
void SelectVisible(CComboBoxUI* list, int index);

class CMainView {
public:
    // The four rows that belong to no container (channel rows 0 and 9, the power rows) go
    // with the view.
    CMainView() = default;
    CMainView(const CMainView&) = delete;
    CMainView& operator=(const CMainView&) = delete;

    // Builds title bar, menu bar, body and the floating drop-downs into root, which owns
    // them, and names every control; the captions start in the language.
    void Build(CContainerUI* root, Language language);
    const CMainControls& Controls() const { return m_ui; }
    // A control by its name, the rows that are never shown included.
    CControlUI* FindControl(const std::string& name) const;

    // The lists' entries (the current channel's in the language given), the Rate list at
    // 38400, and the edits' limits and shown-only rows.
    void InitParameterControls(Language language);
    // A protocol chosen in its list offers its link rates and selects its usual one, and is
    // the radio's to be written from then on.
    void ApplyProtocolLinkRates();
    // The parameter record as the controls show it, and the record shown in the controls,
    // each list set once.
    RadioParameters CollectParameters() const;
    void ShowParameters(const RadioParameters& p);
    // The Default command's frequencies into channel slots 0 to 8.
    void LoadDefaultFrequencies();
    // The label that names a field of the record (the channel's for a channel), or null.
    CLabelUI* FieldLabel(RadioField field, int channel) const;

    // The outcome on the status line: the caption and Success or Failure (in the language),
    // green or red, and its tooltip set to reason, empty or not, so that no earlier reason stays.
    void ShowStatus(bool ok, const std::string& caption, Language language, const std::string& reason);
    // The upload's progress in ten-thousandths as a bar on the status line.
    void ShowProgress(uint32_t progress);
    // An operation under way: its text ("Reading… 5/16") on the status line, no reason.
    void ShowBusy(const std::string& text);

    // Disables the twelve radio and file commands (the worker's lock message), or with
    // everything everything an operation must not be disturbed by (LockedControls), and gives
    // each control back the state it had before. A second lock keeps the first.
    void LockOperations(bool lock, bool everything = false);
    bool IsLocked() const { return m_bOperationsLocked; }
    // The four radio buttons that need a port, enabled or not (at the unlock when locked).
    void SetPortCommandsEnabled(bool enabled);

    // What assistive technology sees beyond what the kit tells by itself: the title bar, the
    // menus, the groups, the logo, the Unlock buttons, and the status colour as a word in
    // the language of texts, which outlives the view (ui/MainViewAccessibility.cpp).
    void DescribeForAssistiveTechnology(CAccessibilityUI& a, const CMainTexts& texts) const;

private:
    // The status line's background after a success, after a failure, under the progress bar.
    static constexpr UIColor kStatusSuccessColor = 0xFF99FF99;
    static constexpr UIColor kStatusFailureColor = 0xFFFF9999;
    static constexpr UIColor kProgressColor = 0xFF3333FF;
    static constexpr UIColor kStatusBusyColor = 0xFFFFF2B3;
    // What an operation locks: the twelve radio and file commands and their menu items
    // first, then (everything) Default, the Unlock buttons, every value's control and the
    // port controls.
    std::vector<CControlUI*> LockedControls(bool everything) const;

    // Which control shows which value of the record (a channel by its slot), and the label
    // that names it: the layout registers each value's row as it builds it, and the record
    // is shown and collected through this list alone.
    struct CValueControl {
        RadioField field;
        int nChannel;
        CControlUI* pControl;  // a list for a list value, an edit otherwise
        CLabelUI* pLabel;
    };
    void RegisterValue(RadioField field, int channel, CControlUI* control, CLabelUI* label);

    CHorizontalLayoutUI* BuildTitleBar(const std::string& title);
    CHorizontalLayoutUI* BuildMenuBar();
    CHorizontalLayoutUI* BuildBody(Language language);
    void BuildDropDowns(CContainerUI* root);
    void NameControls();

    CMainControls m_ui;
    CContainerUI* m_pRoot = nullptr;  // the window's, which owns the tree
    std::vector<std::unique_ptr<CControlUI>> m_detachedRows;
    std::vector<CValueControl> m_valueControls;
    bool m_bShowingRecord = false;  // ShowParameters selects the record's protocol
    // The radio read last named a protocol the tool does not know: the one shown is from
    // before, and is not written until the user chooses one.
    bool m_bProtocolUnknown = false;
    bool m_bOperationsLocked = false;
    std::vector<CControlUI*> m_lockedControls;
    std::vector<bool> m_bEnabledBeforeLock;
    // The Default command's frequencies for channel slots 0 to 8, in MHz.
    static constexpr std::array<double, 9> kDefaultFrequencies{458.05, 450.05, 451.05, 452.05, 453.05,
                                                               454.05, 455.05, 456.05, 457.05};
};
