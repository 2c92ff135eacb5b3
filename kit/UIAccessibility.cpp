/*
 * Presents the window's controls as a tree of accessible nodes with roles, names, values and
 * states, and carries out actions on them. A control whose role is None is not a node: Children
 * looks through it and Parent passes over it. The tree is worked out from the live controls at
 * each call; only annotations, keyed by control pointer, and the open drop-down are stored. The
 * setters change these and call OnChanged, and Forget removes a control from them, so it has to be
 * called when a control goes away.
 */
#include "UIAccessibility.h"

#include "UIContainer.h"
#include "UIControls.h"
#include "UIDesktopBase.h"
#include "UIManager.h"
#include "WindowImplBase.h"

namespace {

// The text a label shows: its markup tags are not read out.
std::string ShownText(const CControlUI* pControl) {
    const auto* label = dynamic_cast<const CLabelUI*>(pControl);
    // Only a label with markup switched on is parsed; its runs are joined without their tags.
    if (!label || !label->IsShowHtml()) return pControl->GetText();
    std::string text;
    for (const TTextRun& run : ParseUIMarkup(pControl->GetText())) text += run.sText;
    return text;
}

// A row's label ends in a colon ("Channel3:", "协议类型:"); the name is what it says.
std::string WithoutColon(std::string text) {
    while (!text.empty() && (text.back() == ':' || text.back() == ' ')) text.pop_back();
    // The full-width colon takes three bytes in UTF-8, so back() cannot match it and it is
    // compared and cut as a whole. Spaces after it are already gone by now.
    static const std::string wideColon = "\xEF\xBC\x9A";  // U+FF1A
    if (text.size() >= wideColon.size() && text.compare(text.size() - wideColon.size(), wideColon.size(), wideColon) == 0)
        text.resize(text.size() - wideColon.size());
    return text;
}

}  // namespace

const char* AccRoleName(UIAccRole role) {
    switch (role) {
    case UIAccRole::None: return "none";
    case UIAccRole::TitleBar: return "title bar";
    case UIAccRole::MenuBar: return "menu bar";
    case UIAccRole::MenuBarItem: return "menu bar item";
    case UIAccRole::Menu: return "menu";
    case UIAccRole::MenuItem: return "menu item";
    case UIAccRole::Separator: return "separator";
    case UIAccRole::PushButton: return "push button";
    case UIAccRole::ComboBox: return "combo box";
    case UIAccRole::ListItem: return "list item";
    case UIAccRole::EditableText: return "editable text";
    case UIAccRole::StaticText: return "static text";
    case UIAccRole::StatusBar: return "status bar";
    case UIAccRole::Graphic: return "graphic";
    case UIAccRole::Group: return "group";
    }
    return "none";
}

std::string AccStatesText(unsigned states) {
    static const std::pair<unsigned, const char*> names[] = {
        {UIACC_FOCUSED, "focused"},       {UIACC_FOCUSABLE, "focusable"}, {UIACC_DISABLED, "disabled"},
        {UIACC_INVISIBLE, "invisible"},   {UIACC_EXPANDABLE, "expandable"}, {UIACC_EXPANDED, "expanded"},
        {UIACC_SELECTED, "selected"},
    };
    std::string text;
    // The table's order is the order of the words: UIACC_FOCUSABLE with UIACC_FOCUSED gives
    // "focused focusable", and no bits give an empty text.
    for (const auto& [bit, name] : names) {
        if (!(states & bit)) continue;
        if (!text.empty()) text += ' ';
        text += name;
    }
    return text;
}

CAccessibilityUI::CAccessibilityUI(CPaintManagerUI& pm) : m_pm(pm), m_tracker(*this, pm) {}

void CAccessibilityUI::SetRole(CControlUI* pControl, UIAccRole role) {
    if (!pControl) return;
    TAnnotation& a = m_annotations[pControl];
    // Tells a role set to None from no role set at all. Setting None takes the control out of the
    // tree and moves its child nodes up to its parent node.
    a.bRole = true;
    a.role = role;
    OnChanged();
}

void CAccessibilityUI::SetNameSource(CControlUI* pControl, std::function<std::string()> fnName) {
    if (!pControl) return;
    // The function is kept and called each time the name is asked for, so whatever it captures
    // must live as long as the annotation.
    m_annotations[pControl].fnName = std::move(fnName);
    OnChanged();
}

void CAccessibilityUI::SetPopup(CControlUI* pHeader, CControlUI* pPopup) {
    if (!pHeader || !pPopup) return;
    // The link is kept at both ends: StatesOf reads the header's pPopup, NameOf reads the popup's
    // pHeader, and Forget follows either to clear the other.
    m_annotations[pHeader].pPopup = pPopup;
    m_annotations[pPopup].pHeader = pHeader;
    OnChanged();
}

void CAccessibilityUI::SetOpenDropDown(CComboBoxUI* pCombo) {
    // Setting the same list again is no change and must not raise OnChanged. Null means that no
    // list is open.
    if (m_pOpenDropDown == pCombo) return;
    m_pOpenDropDown = pCombo;
    OnChanged();
}

const CAccessibilityUI::TAnnotation* CAccessibilityUI::Find(const CControlUI* pControl) const {
    auto it = m_annotations.find(pControl);
    return it == m_annotations.end() ? nullptr : &it->second;
}

UIAccRole CAccessibilityUI::RoleOf(const CControlUI* pControl) const {
    if (!pControl) return UIAccRole::None;
    // A role that was set wins over the control's class, even when it is None.
    if (const TAnnotation* a = Find(pControl); a && a->bRole) return a->role;
    // The first cast that succeeds decides, so a class derived from another one tested here has to
    // be tested before it.
    if (dynamic_cast<const CComboBoxUI*>(pControl)) return UIAccRole::ComboBox;
    if (dynamic_cast<const CEditUI*>(pControl)) return UIAccRole::EditableText;
    if (dynamic_cast<const CButtonUI*>(pControl)) return UIAccRole::PushButton;
    if (dynamic_cast<const CListLabelElementUI*>(pControl)) return UIAccRole::ListItem;
    if (dynamic_cast<const CLabelUI*>(pControl)) return UIAccRole::StaticText;
    return UIAccRole::None;
}

void CAccessibilityUI::CollectChildren(CControlUI* pContainer, std::vector<CControlUI*>& out) const {
    const auto* container = dynamic_cast<const CContainerUI*>(pContainer);
    if (!container) return;
    for (const auto& item : container->GetItems()) {
        // The search stops at a node and goes deeper only through controls without a role. A plain
        // container holding a label and an inner plain container with a button yields the label,
        // then the button. Hidden controls are kept; StatesOf marks them.
        if (RoleOf(item.get()) != UIAccRole::None) {
            out.push_back(item.get());
        } else {
            CollectChildren(item.get(), out);
        }
    }
}

std::vector<CControlUI*> CAccessibilityUI::Children(CControlUI* pNode) const {
    std::vector<CControlUI*> out;
    CControlUI* root = m_pm.GetRoot();
    // Null stands for the window above the root. Its child is the root if that has a role,
    // otherwise the nodes found beneath it; with no root the list is empty.
    if (!pNode) {
        if (RoleOf(root) != UIAccRole::None) {
            out.push_back(root);
        } else {
            CollectChildren(root, out);
        }
    } else {
        CollectChildren(pNode, out);
    }
    return out;
}

CControlUI* CAccessibilityUI::Parent(CControlUI* pNode) const {
    if (!pNode) return nullptr;
    for (CControlUI* p = pNode->GetParent(); p; p = p->GetParent())
        if (RoleOf(p) != UIAccRole::None) return p;
    // Null here means a top node, whose parent is the window itself.
    return nullptr;
}

bool CAccessibilityUI::IsNode(const CControlUI* pControl) const {
    if (!pControl) return false;
    // Walks the tree from the top and only compares pControl, never dereferencing it, so a pointer
    // whose control is gone can still be asked about.
    std::vector<CControlUI*> pending = Children(nullptr);
    while (!pending.empty()) {
        CControlUI* p = pending.back();
        pending.pop_back();
        if (p == pControl) return true;
        std::vector<CControlUI*> children = Children(p);
        pending.insert(pending.end(), children.begin(), children.end());
    }
    return false;
}

std::string CAccessibilityUI::NameOf(CControlUI* pControl, UIAccRole role) const {
    const TAnnotation* a = Find(pControl);
    // A name source comes first, then the header's name for a popup, so a menu is called what its
    // header is called.
    if (a && a->fnName) return a->fnName();
    if (a && a->pHeader) return NameOf(a->pHeader, RoleOf(a->pHeader));
    if (role == UIAccRole::EditableText || role == UIAccRole::ComboBox) {
        // The label in the same row, before the field.
        if (const CContainerUI* row = pControl->GetParent()) {
            const CControlUI* label = nullptr;
            for (const auto& item : row->GetItems()) {
                // Stopping at the field leaves the nearest label before it. In a row of label A,
                // edit, label B, combo, the edit is named A and the combo B.
                if (item.get() == pControl) break;
                if (RoleOf(item.get()) == UIAccRole::StaticText) label = item.get();
            }
            if (label) return WithoutColon(ShownText(label));
        }
        // The field's own text is not used as a name, since DescribeTracked reports it as the
        // value.
        return pControl->GetToolTip();
    }
    std::string text = ShownText(pControl);
    return text.empty() ? pControl->GetToolTip() : text;
}

CControlUI* CAccessibilityUI::FocusNode() const {
    CControlUI* focus = m_pm.GetFocus();
    // While a menu is open, the entry under the mouse counts as focused, provided it lies inside
    // the open drop-down. GetOpenMenu is negative when none is open.
    if (const IMenuBarUI* bar = m_pm.GetMenus().GetMenuBar(); bar && bar->GetOpenMenu() >= 0) {
        CControlUI* hot = m_pm.GetHot();
        if (hot && hot->IsDescendantOf(bar->GetMenuDropDown(bar->GetOpenMenu()))) focus = hot;
    }
    // Focus on a control outside the tree is reported as no focus.
    return IsNode(focus) ? focus : nullptr;
}

unsigned CAccessibilityUI::StatesOf(CControlUI* pControl, UIAccRole role) const {
    unsigned states = 0;
    if (pControl && FocusNode() == pControl) states |= UIACC_FOCUSED;
    if (pControl->IsFocusable()) states |= UIACC_FOCUSABLE;
    if (!pControl->IsReallyEnabled()) states |= UIACC_DISABLED;
    if (!pControl->IsReallyVisible()) states |= UIACC_INVISIBLE;
    const TAnnotation* a = Find(pControl);
    if (role == UIAccRole::ListItem) {
        // An entry shows while its list is open; the selected one is the list's value.
        if (const auto* combo = dynamic_cast<const CComboBoxUI*>(pControl->GetParent())) {
            if (combo != m_pOpenDropDown) states |= UIACC_INVISIBLE;
            if (combo->GetCurSel() >= 0 && combo->GetItemAt(combo->GetCurSel()) == pControl) states |= UIACC_SELECTED;
        }
    } else if (role == UIAccRole::ComboBox) {
        states |= UIACC_EXPANDABLE;
        if (pControl == m_pOpenDropDown) states |= UIACC_EXPANDED;
    } else if (a && a->pPopup) {
        // A control with a linked popup counts as expanded while that popup is visible; a combo
        // box goes by m_pOpenDropDown instead.
        states |= UIACC_EXPANDABLE;
        if (a->pPopup->IsReallyVisible()) states |= UIACC_EXPANDED;
    }
    return states;
}

// Leaves out the description, the rectangle and the default action, which Describe adds. Null
// gives an empty description.
TAccDescription CAccessibilityUI::DescribeTracked(CControlUI* pControl) const {
    TAccDescription d;
    if (!pControl) return d;
    d.role = RoleOf(pControl);
    d.sName = NameOf(pControl, d.role);
    if (d.role == UIAccRole::EditableText || d.role == UIAccRole::ComboBox) d.sValue = pControl->GetText();
    d.uStates = StatesOf(pControl, d.role);
    return d;
}

TAccDescription CAccessibilityUI::Describe(CControlUI* pControl) const {
    TAccDescription d = DescribeTracked(pControl);
    if (!pControl) return d;
    // A tooltip that already serves as the name is not repeated as the description.
    if (pControl->GetToolTip() != d.sName) d.sDescription = pControl->GetToolTip();
    // The entries are laid out only in the host's popup: they are placed at their list.
    d.rcScreen = d.role == UIAccRole::ListItem && pControl->GetParent() ? pControl->GetParent()->GetPos() : pControl->GetPos();
    if (IWindowHost* host = m_pm.GetHost()) {
        const CDuiRect rcWindow = host->GetWindowRect();
        // Positions are relative to the window, so its corner is added: left 10 in a window at
        // left 200 becomes 210. Without a host they stay relative.
        d.rcScreen = {d.rcScreen.left + rcWindow.left, d.rcScreen.top + rcWindow.top, d.rcScreen.right + rcWindow.left,
                      d.rcScreen.bottom + rcWindow.top};
    }
    // Tested before the role, so a push button with a popup offers "open". An action left empty
    // makes DoDefaultAction refuse the control.
    if (d.uStates & UIACC_EXPANDABLE) {
        d.sDefaultAction = "open";
    } else if (d.role == UIAccRole::PushButton || d.role == UIAccRole::MenuItem || d.role == UIAccRole::MenuBarItem) {
        d.sDefaultAction = "press";
    }
    return d;
}

bool CAccessibilityUI::IsHeldByModal() const {
    const IWindowHost* host = m_pm.GetHost();
    // Without a host, only an open desktop dialog holds the window.
    return IsDesktopDialogOpen() || (host && !host->IsEnabled());
}

bool CAccessibilityUI::DoDefaultAction(CControlUI* pControl) {
    // IsNode has to come before the calls on pControl, as it rejects null and pointers no longer
    // in the tree.
    if (IsHeldByModal() || !IsNode(pControl) || !pControl->IsReallyVisible() || !pControl->IsReallyEnabled()) return false;
    if (Describe(pControl).sDefaultAction.empty()) return false;
    // Setting the focus and moving the mouse can run handlers that destroy the control. The watch
    // notices this, and stillThere tests it before touching pControl.
    CPaintManagerUI::CControlWatch alive(m_pm, pControl);
    const auto stillThere = [&] { return alive && pControl->IsReallyVisible() && pControl->IsReallyEnabled(); };
    if (pControl->IsFocusable()) {
        // As with the mouse: a press whose control does not end up with the focus ends there
        // (its "setfocus" handler may have acted already, as a menu item does).
        m_pm.SetFocus(pControl);
        // Still true: the press was delivered, even though it goes no further.
        if (!stillThere() || m_pm.GetFocus() != pControl) return true;
    }
    // A menu header opens its drop-down when the mouse rests on it after the press: the
    // window hears of the mouse there. (Other controls are left without the hot look.)
    const TAnnotation* a = Find(pControl);
    WindowImplBase* window = m_pm.GetWindow();
    if (a && a->pPopup && window) {
        const CDuiRect& rc = pControl->GetPos();
        // The point is the middle of the header: left 10 and right 50 give x 30.
        window->OnHostMouseMove({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        if (!stillThere()) return true;
    }
    if (auto* combo = dynamic_cast<CComboBoxUI*>(pControl)) {
        combo->DropDown();
    } else {
        m_pm.SendNotify(pControl, "click");
    }
    return true;
}

bool CAccessibilityUI::SetValue(CControlUI* pControl, const std::string& text) {
    auto* edit = dynamic_cast<CEditUI*>(pControl);
    if (IsHeldByModal() || !edit || !IsNode(edit) || !edit->IsReallyVisible() || !edit->IsReallyEnabled()) return false;
    // An edit in progress is ended first, so that the new text is set after anything the ending
    // may store.
    if (m_pm.GetEditing() == edit) m_pm.EndEdit();
    edit->SetText(text);
    return true;
}

void CAccessibilityUI::Forget(CControlUI* pControl) {
    auto it = m_annotations.find(pControl);
    if (it != m_annotations.end()) {
        // An unset partner is null and finds nothing, because the setters never store a null key.
        for (CControlUI* partner : {it->second.pPopup, it->second.pHeader}) {
            auto other = m_annotations.find(partner);
            if (other == m_annotations.end()) continue;
            if (other->second.pPopup == pControl) other->second.pPopup = nullptr;
            if (other->second.pHeader == pControl) other->second.pHeader = nullptr;
        }
        m_annotations.erase(it);
    }
    if (m_pOpenDropDown == pControl) m_pOpenDropDown = nullptr;
    // The tracker holds its own record of controls, so it is told as well.
    m_tracker.Forget(pControl);
}
