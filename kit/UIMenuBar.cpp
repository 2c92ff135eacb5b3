#include "UIMenuBar.h"

#include <vector>

#include "UIContainer.h"
#include "UIManager.h"

namespace {

// The items of a drop-down that can be highlighted and chosen, in order.
std::vector<CControlUI*> ItemsOf(const CContainerUI* dropDown) {
    std::vector<CControlUI*> items;
    if (!dropDown) return items;
    for (const auto& item : dropDown->GetItems())
        if (item->IsFocusable() && item->IsReallyVisible() && item->IsReallyEnabled()) items.push_back(item.get());
    return items;
}

}  // namespace

bool CMenuNavigator::IsMenuOpen() const { return m_pBar && m_pBar->GetOpenMenu() >= 0; }

int CMenuNavigator::HeaderIndex(const CControlUI* pControl) const {
    if (!m_pBar || !pControl) return -1;
    for (int i = 0; i < m_pBar->GetMenuCount(); ++i)
        if (m_pBar->GetMenuHeader(i) == pControl) return i;
    return -1;
}

bool CMenuNavigator::OnKey(int key, bool alt) {
    if (!m_pBar || m_pBar->GetMenuCount() <= 0) return false;
    const int open = m_pBar->GetOpenMenu();
    if (key == UIKEY_F10 && !alt) {
        if (open >= 0) Close();
        else Open(0);
        return true;
    }
    if (alt && IsUIKeyChar(key)) {
        for (int i = 0; i < m_pBar->GetMenuCount(); ++i) {
            if (m_pBar->GetMenuAccessKey(i) != key) continue;
            Open(i);
            return true;
        }
        // An Alt letter that matches no menu is left for others, even with a drop-down open.
        return false;
    }
    if (open < 0 || alt) return false;
    const int count = m_pBar->GetMenuCount();
    switch (key) {
    case UIKEY_UP: MoveHighlight(open, -1); return true;
    case UIKEY_DOWN: MoveHighlight(open, 1); return true;
    // Adding count keeps the operand from going negative: with 3 menus, Left from 0 gives (0 + 3 -
    // 1) % 3 = 2.
    case UIKEY_LEFT: Open((open + count - 1) % count); return true;
    case UIKEY_RIGHT: Open((open + 1) % count); return true;
    case UIKEY_RETURN:
    case UIKEY_SPACE: ChooseHighlighted(open); return true;
    case UIKEY_ESCAPE: Close(); return true;
    case UIKEY_TAB: Close(); return false;
    default: return false;
    }
}

bool CMenuNavigator::OnMouseDown(CControlUI* hit) {
    if (!IsMenuOpen()) return false;
    const int open = m_pBar->GetOpenMenu();
    const CContainerUI* dropDown = m_pBar->GetMenuDropDown(open);
    if (hit && dropDown && hit->IsDescendantOf(dropDown)) return false;
    // Another header switches to its own drop-down, as in menu bars everywhere.
    const int header = HeaderIndex(hit);
    if (header >= 0 && header != open) return false;
    Close();
    return true;
}

bool CMenuNavigator::IsItem(const CControlUI* pControl) const {
    if (!m_pBar || !pControl) return false;
    for (int i = 0; i < m_pBar->GetMenuCount(); ++i)
        if (const CContainerUI* dropDown = m_pBar->GetMenuDropDown(i); dropDown && pControl->IsDescendantOf(dropDown)) return true;
    return false;
}

void CMenuNavigator::OnFocusChange(CControlUI* old, CControlUI* now) {
    // From a header to an item the return focus is kept, for the item's work to end with.
    if (HeaderIndex(now) >= 0) {
        if (HeaderIndex(old) < 0 && !IsItem(old)) m_pReturnFocus = old;
    } else if (!IsItem(now)) {
        m_pReturnFocus = nullptr;
    }
}

void CMenuNavigator::OnFocusNotified(CControlUI* pControl) {
    if (!IsItem(pControl)) return;
    CControlUI* back = m_pReturnFocus;
    m_pReturnFocus = nullptr;
    // The work may have dropped the focus (an item reset) but not put it elsewhere.
    CControlUI* now = m_pm.GetFocus();
    if (back && (now == pControl || !now)) m_pm.SetFocus(back);
}

// The pointer is not owned, so a destroyed control must be dropped here or Close would focus it.
void CMenuNavigator::Forget(const CControlUI* pControl) {
    if (m_pReturnFocus == pControl) m_pReturnFocus = nullptr;
}

void CMenuNavigator::Open(int i) {
    CControlUI* header = m_pBar->GetMenuHeader(i);
    if (!header) return;
    // Focus comes before OpenMenu, which the bar expects to be called while the header has it.
    m_pm.SetFocus(header);
    // The window may keep the focus elsewhere (a check that failed): then nothing opens.
    if (m_pm.GetFocus() != header) return;
    m_pBar->OpenMenu(i);
    if (m_pBar->GetOpenMenu() != i) return;
    const std::vector<CControlUI*> items = ItemsOf(m_pBar->GetMenuDropDown(i));
    m_pm.SetHot(items.empty() ? nullptr : items.front());
}

void CMenuNavigator::Close() {
    // Copied first, since the focus changes below can clear the member through OnFocusChange.
    CControlUI* back = m_pReturnFocus;
    m_pReturnFocus = nullptr;
    // No item stays highlighted for the next time its drop-down opens.
    const int open = m_pBar->GetOpenMenu();
    if (m_pm.GetHot() && open >= 0 && m_pm.GetHot()->IsDescendantOf(m_pBar->GetMenuDropDown(open))) m_pm.SetHot(nullptr);
    if (HeaderIndex(m_pm.GetFocus()) >= 0) {
        m_pm.SetFocus(back);
        // The manager refuses a disabled or hidden control, which would leave the header focused;
        // clearing the focus then keeps the CloseMenus precondition.
        if (HeaderIndex(m_pm.GetFocus()) >= 0) m_pm.SetFocus(nullptr);
    }
    m_pBar->CloseMenus();
}

void CMenuNavigator::MoveHighlight(int menu, int step) {
    const std::vector<CControlUI*> items = ItemsOf(m_pBar->GetMenuDropDown(menu));
    if (items.empty()) return;
    const int n = static_cast<int>(items.size());
    int current = -1;
    for (int k = 0; k < n; ++k)
        if (items[static_cast<size_t>(k)] == m_pm.GetHot()) current = k;
    // With 4 items, Up from 0 gives (0 - 1 + 4) % 4 = 3; with nothing highlighted, Down starts at
    // 0 and Up at 3.
    const int next = current < 0 ? (step > 0 ? 0 : n - 1) : (current + step + n) % n;
    m_pm.SetHot(items[static_cast<size_t>(next)]);
}

void CMenuNavigator::ChooseHighlighted(int menu) {
    // A hot control outside the current items chooses nothing.
    for (CControlUI* item : ItemsOf(m_pBar->GetMenuDropDown(menu))) {
        if (item != m_pm.GetHot()) continue;
        m_pm.SetFocus(item);
        return;
    }
}
