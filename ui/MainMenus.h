// The main window's three drop-down menus: menu mode (a header holds the focus), hovering
// from header to header, closing them, and an item drawn normally again after its press.
#pragma once

#include "kit/UIManager.h"
#include "ui/MainControls.h"

class CMainMenus {
public:
    CMainMenus(const CMainControls& ui, CPaintManagerUI& pm) : m_ui(ui), m_pm(pm) {}

    // Closes the drop-downs unless a header has the focus (menu mode goes on then).
    void Close();
    // In menu mode, the header under the mouse shows its drop-down.
    void TrackHover(CDuiPoint pt);
    // The window lost the focus: a focused header gives it to the minimise button, whose
    // "setfocus" closes the menus, and they close.
    void OnFocusLost();
    bool IsHeaderFocused() const;
    // Disabling on the way clears the item's hot and pushed state.
    static void ResetItem(CControlUI* item);

    bool IsInMenuMode() const { return m_bMenuMode; }
    int OpenMenu() const { return m_nOpenMenu; }

private:
    const CMainControls& m_ui;
    CPaintManagerUI& m_pm;
    bool m_bMenuMode = false;
    int m_nOpenMenu = -1;  // the drop-down shown, -1 for none
};
