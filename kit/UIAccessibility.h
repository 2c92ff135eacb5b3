// The assistive-technology view of one window's control tree: which controls are shown, with
// what role, name, value and states, and what their default action does. One per paint
// manager. The kit infers everything it can from the controls (a button's caption, an edit's
// label in the same row, focus, enabled, visible); the program adds what only it knows (a
// menu's role, a group's caption, what a status colour means).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "UIAccessibleTracker.h"
#include "UIAccessibleTypes.h"

class CComboBoxUI;
class CControlUI;
class CPaintManagerUI;

class CAccessibilityUI {
public:
    explicit CAccessibilityUI(CPaintManagerUI& pm);

    // The program's additions, kept until the control is destroyed.
    // A role in place of the one of the control's class; None hides the control and lifts
    // its children.
    void SetRole(CControlUI* pControl, UIAccRole role);
    // The name from a function, asked each time (it may follow the language or the state).
    void SetNameSource(CControlUI* pControl, std::function<std::string()> fnName);
    // A header that opens popup: expandable, expanded while the popup is visible, default
    // action "open"; the popup takes the header's name.
    void SetPopup(CControlUI* pHeader, CControlUI* pPopup);

    // From the host: the combo whose list is open now, or null.
    void SetOpenDropDown(CComboBoxUI* pCombo);

    // The tree as assistive technology sees it. Children(nullptr) gives the window's own
    // nodes; Parent gives nullptr for those.
    std::vector<CControlUI*> Children(CControlUI* pNode) const;
    CControlUI* Parent(CControlUI* pNode) const;
    // True when the pointer is a node of the window's tree now (it is not dereferenced, so a
    // pointer to a destroyed control may be asked about).
    bool IsNode(const CControlUI* pControl) const;
    UIAccRole RoleOf(const CControlUI* pControl) const;
    // What assistive technology hears as the focus: the highlighted item of an open
    // drop-down (the keyboard walks the items while their header keeps the kit's focus),
    // otherwise the kit's focus; null when neither is a node.
    CControlUI* FocusNode() const;
    TAccDescription Describe(CControlUI* pControl) const;
    // The part that change events compare: role, name, value and states. The description is
    // left out: a tooltip may be made only when first asked for, by a look at the system.
    TAccDescription DescribeTracked(CControlUI* pControl) const;

    // The default action, as a mouse press would do it: the control takes the focus (a header
    // with a popup has the window hear of the mouse at its centre, which opens the drop-down),
    // then a push button or menu item is clicked and a list opens. False when the control does not act
    // (hidden, disabled, no action, or a modal dialog is open: see IsHeldByModal).
    bool DoDefaultAction(CControlUI* pControl);
    // Sets an edit's text (an open native editor is closed first, so that it does not write
    // its own text back). False for other controls, for hidden or disabled edits, and while a
    // modal dialog is open.
    bool SetValue(CControlUI* pControl, const std::string& text);
    // A modal dialog holds the window: one of the desktop's dialogs is open, or a dialog of the
    // kit that the window owns (the window is disabled). Its controls then refuse every
    // action, as they refuse the mouse.
    bool IsHeldByModal() const;

    // The change events (see CAccessibleTrackerUI).
    CAccessibleTrackerUI& Tracker() { return m_tracker; }
    // From the paint manager.
    void OnChanged() { m_tracker.OnChanged(); }
    void Forget(CControlUI* pControl);

private:
    struct TAnnotation {
        bool bRole = false;
        UIAccRole role = UIAccRole::None;
        std::function<std::string()> fnName;
        CControlUI* pPopup = nullptr;
        CControlUI* pHeader = nullptr;  // on a popup: its header
    };
    const TAnnotation* Find(const CControlUI* pControl) const;
    void CollectChildren(CControlUI* pContainer, std::vector<CControlUI*>& out) const;
    std::string NameOf(CControlUI* pControl, UIAccRole role) const;
    unsigned StatesOf(CControlUI* pControl, UIAccRole role) const;

    CPaintManagerUI& m_pm;
    std::map<const CControlUI*, TAnnotation> m_annotations;
    CComboBoxUI* m_pOpenDropDown = nullptr;
    CAccessibleTrackerUI m_tracker;
};
