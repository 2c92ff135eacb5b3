/*
 * Sends "click" to the window through the manager, either when the mouse is released inside the
 * button or on Space or Enter; other events go to the pressable base class.
 */
#include "UIButton.h"

#include "UIManager.h"

CButtonUI::CButtonUI() { m_uTextStyle = UIDT_SINGLELINE | UIDT_CENTER | UIDT_VCENTER; }

std::string CButtonUI::GetClass() const { return "Button"; }

std::unique_ptr<CControlUI> CButtonUI::CreateSame() const { return std::make_unique<CButtonUI>(); }

void CButtonUI::OnReleased(CDuiPoint pt) {
    // The handler may destroy this button: nothing touches it afterwards.
    if (IsReallyEnabled() && m_rcItem.Contains(pt) && m_pManager) m_pManager->SendNotify(this, "click");
}

void CButtonUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEventType::KeyDown && !event.bAlt &&
        (event.nKey == UIKEY_SPACE || event.nKey == UIKEY_RETURN)) {
        // The key counts as handled even when a disabled or hidden button sends no click.
        event.bHandled = true;
        // The handler may destroy this button.
        if (IsReallyEnabled() && IsReallyVisible() && m_pManager) m_pManager->SendNotify(this, "click");
        return;
    }
    CPressableUI::DoEvent(event);
}
