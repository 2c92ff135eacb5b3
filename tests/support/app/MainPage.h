// The main window as its user sees and works it, for the window tests and benchmarks: its
// controls found by name in the kit's control tree, input on them through the kit's model
// (window coordinates), and what they show. Nothing here reaches into the window's members,
// so that the window's parts can change without the tests.
#pragma once

#include <string>
#include <vector>

#include "kit/UIControls.h"
#include "tests/support/core/RadioSequences.h"
#include "ui/DlgMain.h"

class CMainPage {
public:
    explicit CMainPage(DlgMain& dlg) : m_dlg(dlg) {}

    // The control of that name and type; a missing one fails the test (null).
    template <class T = CControlUI>
    T* Get(const std::string& name) const {
        return dynamic_cast<T*>(Find(name));
    }
    CButtonUI* Button(const std::string& name) const { return Get<CButtonUI>(name); }
    CComboBoxUI* List(const std::string& name) const { return Get<CComboBoxUI>(name); }
    CEditUI* Edit(const std::string& name) const { return Get<CEditUI>(name); }
    CLabelUI* Label(const std::string& name) const { return Get<CLabelUI>(name); }
    // Channel slot 0 to 9: its edit, its label, its row.
    CEditUI* Channel(size_t slot) const { return Edit("ChannelEdit" + std::to_string(slot)); }
    CLabelUI* ChannelLabel(size_t slot) const { return Label("ChannelLabel" + std::to_string(slot)); }
    CControlUI* ChannelRow(size_t slot) const { return Get("ChannelRow" + std::to_string(slot)); }

    // The status line: its text, colour and tooltip.
    std::string Status() const { return Label("StatusLabel")->GetText(); }
    UIColor StatusColour() const { return Label("StatusLabel")->GetBkColor(); }
    std::string StatusTip() const { return Label("StatusLabel")->GetToolTip(); }
    // A list's entries as shown.
    std::vector<std::string> Entries(const std::string& list) const;
    // The language in force, as the Read button's caption shows it.
    Language LanguageShown() const { return Button("ReadButton")->GetText() == "读取" ? Language::Chinese : Language::English; }

    // Input at the centre of the control. Input that starts Connect, Disconnect, Read or
    // Write returns once the operation has reported, as a user's click waits for its
    // outcome; input made while one runs, and the upgrade, return at once.
    void Press(CControlUI* control);
    void Release(CControlUI* control);
    void Click(CControlUI* control);
    void Click(const std::string& name) { Click(Find(name)); }
    void MoveMouse(CDuiPoint pt);
    // Focuses the edit as a click does and types the text over its content in the native
    // line edit, which stays open: the edit gets the text when the host writes it back.
    void TypeInto(CEditUI* edit, const std::string& text);
    // Valid values in every field a Write checks: channels 451.12500 to 458.12500, TRANSMDS
    // (which offers 4800, 9600, 19200) at 9600, current channel 3, port rate 19200; and what
    // a Write of them sends.
    void FillValid();
    static radio_seq::CWrite ValidWritten();
    // Chooses a menu item as the user does: a click on its header, then on the item.
    void ChooseItem(const std::string& header, const std::string& item);
    // The Language menu's item.
    void SwitchLanguage() { ChooseItem("LanguageHeader", "LanguageItem"); }

    static CDuiPoint Centre(const CControlUI* control);
    DlgMain& Window() const { return m_dlg; }

    // Pumps the events until an operation that the input just started has reported.
    void WaitForOperationStarted(bool wasRunning) const;

private:
    static constexpr int kOperationWaitMs = 120000;
    CControlUI* Find(const std::string& name) const;

    DlgMain& m_dlg;
};

// The driver of a window: Ui(dlg).Click("ReadButton"), Ui(dlg).Status().
inline CMainPage Ui(DlgMain& dlg) { return CMainPage(dlg); }
