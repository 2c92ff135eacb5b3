// The main window's three drop-down menus: menu mode (a header holds the focus), hovering
// from header to header, closing them, and an item drawn normally again after its press. The
// kit's keys and presses reach them through its menu-bar interface.
#pragma once

#include "kit/UIManager.h"
#include "kit/UIMenuBar.h"
#include "ui/MainControls.h"

class CMainMenus : public IMenuBarUI {
public:
    CMainMenus(const CMainControls& ui, CPaintManagerUI& pm) : m_ui(ui), m_pm(pm) {}

    // The menu bar as the kit's keys and presses see it: File, Language, Help with their
    // drop-downs, opened by Alt+F, Alt+L, Alt+H; OpenMenu shows drop-down i as a mouse move
    // over its header does in menu mode.
    int GetMenuCount() const override { return 3; }
    CControlUI* GetMenuHeader(int i) const override;
    CContainerUI* GetMenuDropDown(int i) const override;
    int GetMenuAccessKey(int i) const override;
    int GetOpenMenu() const override { return m_nOpenMenu; }
    void OpenMenu(int i) override;
    // Closes the drop-downs unless a header has the focus (menu mode goes on then).
    void CloseMenus() override;

    // In menu mode, the header under the mouse shows its drop-down.
    void TrackHover(CDuiPoint pt);
    // The window lost the focus: a focused header gives it to the minimise button, whose
    // "setfocus" closes the menus, and they close.
    void OnFocusLost();
    bool IsHeaderFocused() const;
    // A header or an item of the menus: their focus opens a menu or runs an item.
    bool IsMenuItem(const CControlUI* control) const;
    // Disabling on the way clears the item's hot and pushed state.
    static void ResetItem(CControlUI* item);

    bool IsInMenuMode() const { return m_bMenuMode; }

private:
    const CMainControls& m_ui;
    CPaintManagerUI& m_pm;
    bool m_bMenuMode = false;
    int m_nOpenMenu = -1;  // the drop-down shown, -1 for none
};
