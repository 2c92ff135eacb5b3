// A window's menu bar as the kit's keyboard and mouse see it, and the kit's handling of it.
#pragma once

class CControlUI;
class CContainerUI;
class CPaintManagerUI;

// Implemented by a window with a menu bar: headers, each with a drop-down of items, at most
// one drop-down open. The window owns the look of its menus and what an item does (it acts
// when an item takes the focus); the kit decides from keys and presses when a drop-down
// opens or closes and which item is highlighted.
class IMenuBarUI {
public:
    virtual ~IMenuBarUI() = default;
    virtual int GetMenuCount() const = 0;
    virtual CControlUI* GetMenuHeader(int i) const = 0;
    virtual CContainerUI* GetMenuDropDown(int i) const = 0;
    // The letter that opens menu i together with Alt ('A' to 'Z'), the same in every language.
    virtual int GetMenuAccessKey(int i) const = 0;
    // The open drop-down, or -1.
    virtual int GetOpenMenu() const = 0;
    // Shows drop-down i (and hides another); called while header i has the focus.
    virtual void OpenMenu(int i) = 0;
    // Hides the drop-downs; called once no header has the focus.
    virtual void CloseMenus() = 0;
};

// The kit's side of a menu bar, owned by the paint manager:
// - F10 opens the first drop-down (closes the open one); Alt with a menu's letter opens it;
//   opening gives its header the focus and highlights the first item;
// - in an open drop-down Up and Down move the highlight over the enabled items (around the
//   ends), Enter gives the highlighted item the focus (the window's choice), Left and Right
//   open the drop-down of the header before or after (around the ends), Escape closes it,
//   Tab closes it and goes on;
// - a press with a drop-down open that is neither on one of its items nor on another header
//   closes it and goes no further (on its own header too);
// - closing gives the focus back to the control that had it before a header took it, and so
//   does an item once its "setfocus" has done the window's work, unless that work moved the
//   focus itself.
class CMenuNavigator {
public:
    explicit CMenuNavigator(CPaintManagerUI& pm) : m_pm(pm) {}

    void SetMenuBar(IMenuBarUI* bar) { m_pBar = bar; }
    IMenuBarUI* GetMenuBar() const { return m_pBar; }
    bool IsMenuOpen() const;
    // A key; true when the menus used it and nothing else may.
    bool OnKey(int key, bool alt);
    // A press on hit (may be null); true when it only closed the open drop-down.
    bool OnMouseDown(CControlUI* hit);
    // The focus went from old to now (either may be null).
    void OnFocusChange(CControlUI* old, CControlUI* now);
    // The control's "setfocus" was sent; when it is an item, its work is done.
    void OnFocusNotified(CControlUI* pControl);
    // A control that no longer exists.
    void Forget(const CControlUI* pControl);
    // The control that had the focus before a header took it, while a header or an item has
    // it (the item's work may need it once the menus' own return is refused); else null.
    CControlUI* GetReturnFocus() const { return m_pReturnFocus; }

private:
    int HeaderIndex(const CControlUI* pControl) const;
    bool IsItem(const CControlUI* pControl) const;
    void Open(int i);
    void Close();
    void MoveHighlight(int menu, int step);
    void ChooseHighlighted(int menu);

    CPaintManagerUI& m_pm;
    IMenuBarUI* m_pBar = nullptr;
    // Where the focus goes back when the menus close.
    CControlUI* m_pReturnFocus = nullptr;
};
