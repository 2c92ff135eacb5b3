#include "UIManager.h"

#include <algorithm>

#include "UIContainer.h"
#include "UIButton.h"
#include "UIComboBox.h"
#include "UIEdit.h"
#include "UIResource.h"

namespace {

// Pre-order walk of the tree; a combo's entries are not part of the window's own controls.
template <class Fn>
void WalkTree(CControlUI* p, Fn&& fn, bool includeEntries) {
    if (!p) return;
    fn(p);
    auto* container = dynamic_cast<CContainerUI*>(p);
    if (!container) return;
    if (!includeEntries && dynamic_cast<CComboBoxUI*>(p)) return;
    // fn must not add or remove items, since this loop runs over the container's own list.
    for (const auto& item : container->GetItems()) WalkTree(item.get(), fn, includeEntries);
}

}  // namespace

// Registers the address of its own member, which ReleaseControl sets to null when the control
// goes. The watch must therefore stay in place and end before the manager does.
CPaintManagerUI::CControlWatch::CControlWatch(CPaintManagerUI& pm, CControlUI* pControl)
    : m_pm(pm), m_pControl(pControl) {
    m_pm.m_watches.push_back(&m_pControl);
}

CPaintManagerUI::CControlWatch::~CControlWatch() {
    auto& w = m_pm.m_watches;
    // Searches by the member's address, not by the control, because several watches may hold the
    // same control.
    auto it = std::find(w.begin(), w.end(), &m_pControl);
    if (it != w.end()) w.erase(it);
}

CPaintManagerUI::CPaintManagerUI() = default;

CPaintManagerUI::~CPaintManagerUI() {
    // The tree goes while the manager is whole: every control makes it forget itself.
    m_pHost = nullptr;
    // With m_pHost null, EndEdit and Invalidate no longer reach the host during the teardown.
    m_pRoot.reset();
}

int CPaintManagerUI::MessageLoop() {
    IPlatform* platform = GetUIPlatform();
    return platform ? platform->MessageLoop() : 0;
}

void CPaintManagerUI::AttachRoot(std::unique_ptr<CControlUI> root) {
    // A separate reset keeps m_pRoot null while the old controls are destroyed; a plain move would
    // already show them the new tree.
    m_pRoot.reset();
    m_pRoot = std::move(root);
    if (m_pRoot) m_pRoot->SetManager(this, nullptr);
    m_bUpdateNeeded = true;
    Invalidate({0, 0, m_szClient.cx, m_szClient.cy});
}

void CPaintManagerUI::SetClientSize(int cx, int cy) {
    if (m_szClient.cx == cx && m_szClient.cy == cy) return;
    m_szClient = {cx, cy};
    // Only marks the layout as stale; no repaint is asked for here.
    m_bUpdateNeeded = true;
}

const TFontInfo& CPaintManagerUI::GetFont(int index) const {
    static const TFontInfo fallback;
    if (m_fonts.empty()) return fallback;
    // An index out of range falls back in steps. With three fonts and default 1, index -1 or 7
    // gives font 1; with default 5 it gives the first font.
    if (index >= 0 && index < GetFontCount()) return m_fonts[static_cast<size_t>(index)];
    if (m_iDefaultFont >= 0 && m_iDefaultFont < GetFontCount()) return m_fonts[static_cast<size_t>(m_iDefaultFont)];
    return m_fonts.front();
}

void CPaintManagerUI::AddDefaultAttributeList(const std::string& controlClass, const std::string& attributes) {
    // A second list for the same class replaces the first; they are not merged.
    m_defaultAttributes[controlClass] = attributes;
}

std::string CPaintManagerUI::GetDefaultAttributeList(const std::string& controlClass) const {
    auto it = m_defaultAttributes.find(controlClass);
    return it == m_defaultAttributes.end() ? std::string() : it->second;
}

std::shared_ptr<IUIImage> CPaintManagerUI::GetImage(int resourceId, UIColor mask) {
    // The mask is part of the key, because the same resource decoded with another mask is another
    // image.
    const auto key = std::make_pair(resourceId, mask);
    auto it = m_images.find(key);
    if (it != m_images.end()) return it->second;
    IPlatform* platform = GetUIPlatform();
    TResourceData data = FindUIResource(resourceId);
    // Not cached: a resource or a platform that appears later is still found.
    if (!platform || !data.pData || data.nSize == 0) return nullptr;
    std::shared_ptr<IUIImage> img = platform->DecodeImage(data.pData, data.nSize, mask);
    // A null from a failed decoding is stored too, so a broken image is not decoded again at every
    // paint.
    m_images.emplace(key, img);
    return img;
}

const TImageInfo& CPaintManagerUI::GetImageInfo(const std::string& imageString) {
    auto it = m_imageInfos.find(imageString);
    if (it == m_imageInfos.end()) it = m_imageInfos.emplace(imageString, TImageInfo::Parse(imageString)).first;
    return it->second;
}

CControlUI* CPaintManagerUI::FindControl(const std::string& name) const {
    CControlUI* found = nullptr;
    WalkTree(
        m_pRoot.get(),
        [&](CControlUI* p) {
            // The first match in tree order wins when names repeat. The walk cannot be stopped, so
            // it goes on without effect after a hit.
            if (!found && p->GetName() == name) found = p;
        },
        true);
    return found;
}

CControlUI* CPaintManagerUI::FindControl(CDuiPoint pt) const {
    return m_pRoot ? m_pRoot->FindControl(pt) : nullptr;
}

void CPaintManagerUI::UpdateLayout() {
    // Cleared before SetPos, so that a request raised during the layout is kept for the next
    // round.
    m_bUpdateNeeded = false;
    if (!m_pRoot) return;
    CDuiSize sz = m_szClient;
    // Until the client area has a real size, the initial size is used.
    if (sz.cx <= 0 || sz.cy <= 0) sz = m_szInit;
    m_pRoot->SetPos({0, 0, sz.cx, sz.cy});
}

void CPaintManagerUI::Invalidate(const CDuiRect& rc) {
    // Every change a user could see passes here; assistive technology hears of it too.
    m_accessibility.OnChanged();
    // An empty rectangle spares the host a call, but the change has already been reported above.
    if (m_pHost && !rc.IsEmpty()) m_pHost->Invalidate(rc);
}

void CPaintManagerUI::Paint(IRenderer& r, const CDuiRect& rcPaint) {
    if (m_bUpdateNeeded) UpdateLayout();
    if (m_pRoot) m_pRoot->DoPaint(r, rcPaint);
    if (m_bFocusMark && m_pFocus && m_pFocus->IsReallyVisible() && !m_menus.IsMenuOpen()) {
        r.PushClip(rcPaint);
        r.DrawBorder(FocusMarkRect(m_pFocus->GetPos()), kFocusMarkWidth, kFocusMarkColor);
        r.PopClip();
    }
}

void CPaintManagerUI::SetFocus(CControlUI* pControl) {
    if (pControl == m_pFocus) return;
    // Whichever way the focus ends up (handlers may move it), its tooltip follows.
    struct CAfter {
        CPaintManagerUI& pm;
        ~CAfter() { pm.UpdateFocusToolTip(); }
    } after{*this};
    // The one place where the focus moves: assistive technology follows it.
    m_accessibility.OnChanged();
    if (pControl && (pControl->GetManager() != this || !pControl->IsReallyEnabled() || !pControl->IsReallyVisible()))
        return;
    CControlWatch target(*this, pControl);
    m_menus.OnFocusChange(m_pFocus, pControl);
    if (m_pFocus) {
        CControlUI* old = m_pFocus;
        Invalidate(FocusMarkRect(old->GetPos()));  // its focus mark
        // The host writes the edited text back before anyone hears of the focus change.
        if (m_pEditing == old) EndEdit();
        m_pFocus = nullptr;
        CControlWatch oldAlive(*this, old);
        TEventUI ev;
        ev.Type = UIEventType::KillFocus;
        old->DoEvent(ev);
        if (oldAlive) SendNotify(old, "killfocus");
        // A handler that moved the focus itself has the last word.
        if (m_pFocus) return;
    }
    CControlUI* p = target.Get();
    if (!p || !p->IsReallyEnabled() || !p->IsReallyVisible()) return;
    m_pFocus = p;
    Invalidate(FocusMarkRect(p->GetPos()));
    TEventUI ev;
    ev.Type = UIEventType::SetFocus;
    p->DoEvent(ev);
    SendNotify(p, "setfocus");
    if (!target) return;
    if (m_pFocus == p)
        if (auto* edit = dynamic_cast<CEditUI*>(p)) BeginEdit(edit);
    m_menus.OnFocusNotified(p);
}

void CPaintManagerUI::MoveFocus(bool forward) {
    std::vector<CControlUI*> order;
    WalkTree(
        m_pRoot.get(),
        [&](CControlUI* p) {
            if (p->IsFocusable() && p->IsTabStop() && p->IsReallyVisible() && p->IsReallyEnabled())
                order.push_back(p);
        },
        false);
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), m_pFocus);
    CControlUI* next;
    // Nothing focused, or a control outside the order: Tab starts at the first, Shift+Tab at the
    // last. Otherwise the ends wrap, so from C in A, B, C forward leads to A.
    if (it == order.end()) {
        next = forward ? order.front() : order.back();
    } else if (forward) {
        next = (it + 1 == order.end()) ? order.front() : *(it + 1);
    } else {
        next = (it == order.begin()) ? order.back() : *(it - 1);
    }
    SetFocus(next);
}

void CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    if (notifier && std::find(m_notifiers.begin(), m_notifiers.end(), notifier) == m_notifiers.end())
        m_notifiers.push_back(notifier);
}

void CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
    m_notifiers.erase(std::remove(m_notifiers.begin(), m_notifiers.end(), notifier), m_notifiers.end());
}

void CPaintManagerUI::SendNotify(CControlUI* sender, const std::string& type, UIWPARAM w, UILPARAM l) {
    CControlWatch alive(*this, sender);
    // A handler may add or remove handlers, or destroy the sender, while it is notified.
    const std::vector<INotifyUI*> notifiers = m_notifiers;
    for (INotifyUI* n : notifiers) {
        // The sender test comes first because a notification without a sender has a null watch and
        // must still reach every handler.
        if (sender && !alive) return;
        // Skips handlers removed during this round; one added meanwhile is first told of the next
        // notification.
        if (std::find(m_notifiers.begin(), m_notifiers.end(), n) == m_notifiers.end()) continue;
        TNotifyUI msg;
        msg.sType = type;
        msg.pSender = sender;
        msg.wParam = w;
        msg.lParam = l;
        n->OnNotify(msg);
    }
}

void CPaintManagerUI::OnMouseDown(CDuiPoint pt) {
    if (m_bUpdateNeeded) UpdateLayout();
    ShowFocusMark(false);
    CControlUI* hit = FindControl(pt);
    // Menus see the press first, and also get null when it hit no control.
    if (m_menus.OnMouseDown(hit)) return;
    if (!hit || !hit->IsReallyEnabled()) return;
    CControlWatch target(*this, hit);
    // Must be read before SetFocus changes the answer.
    const bool wasFocused = m_pFocus == hit;
    if (hit->IsFocusable()) {
        SetFocus(hit);
        // A handler may have destroyed, hidden or disabled the control, or kept the focus
        // elsewhere: then the press ends here.
        if (!target || m_pFocus != hit || !hit->IsReallyVisible() || !hit->IsReallyEnabled()) return;
    }
    // From here the release goes to this control wherever the pointer is by then.
    m_pCaptured = hit;
    TEventUI ev;
    ev.Type = UIEventType::ButtonDown;
    ev.ptMouse = pt;
    hit->DoEvent(ev);
    // A press on the edit that already had the focus opens the editor again (the host may
    // have closed it when the native editor lost the focus); a new focus opened it already.
    if (wasFocused && target && m_pFocus == hit)
        if (auto* edit = dynamic_cast<CEditUI*>(hit)) BeginEdit(edit);
}

void CPaintManagerUI::OnMouseUp(CDuiPoint pt) {
    if (m_bUpdateNeeded) UpdateLayout();
    CControlUI* captured = m_pCaptured;
    // Cleared before the event, so that calls made from a handler find no press still pending.
    m_pCaptured = nullptr;
    if (!captured) return;
    TEventUI ev;
    ev.Type = UIEventType::ButtonUp;
    ev.ptMouse = pt;
    captured->DoEvent(ev);
}

void CPaintManagerUI::OnMouseMove(CDuiPoint pt) {
    if (m_bUpdateNeeded) UpdateLayout();
    SetHot(FindControl(pt), pt);
}

void CPaintManagerUI::OnMouseLeave() { SetHot(nullptr); }

bool CPaintManagerUI::OnKeyDown(int key, bool shift, bool alt) {
    ShowFocusMark(true);
    // Order matters: an open menu may take a key before Tab moves the focus, and the focused
    // control gets what is left. Tab counts as handled even if there is nowhere to go.
    if (m_menus.OnKey(key, alt)) return true;
    if (key == UIKEY_TAB && !alt) {
        MoveFocus(!shift);
        return true;
    }
    if (!m_pFocus || !m_pFocus->IsReallyEnabled() || !m_pFocus->IsReallyVisible()) return false;
    TEventUI ev;
    ev.Type = UIEventType::KeyDown;
    ev.nKey = key;
    ev.bAlt = alt;
    m_pFocus->DoEvent(ev);
    return ev.bHandled;
}

void CPaintManagerUI::ShowFocusMark(bool show) {
    if (m_bFocusMark == show) return;
    m_bFocusMark = show;
    if (m_pFocus) Invalidate(FocusMarkRect(m_pFocus->GetPos()));
}

void CPaintManagerUI::SetHot(CControlUI* pControl, CDuiPoint pt) {
    if (pControl == m_pHot) return;
    CControlUI* old = m_pHot;
    // Set before the events go out, so that code they run already sees the new hot control.
    m_pHot = pControl;
    TEventUI ev;
    ev.ptMouse = pt;
    if (old) {
        ev.Type = UIEventType::MouseLeave;
        old->DoEvent(ev);
    }
    if (pControl) {
        ev.Type = UIEventType::MouseEnter;
        pControl->DoEvent(ev);
    }
}

void CPaintManagerUI::ReleaseControl(CControlUI* pControl) {
    if (!pControl) return;
    m_accessibility.Forget(pControl);
    if (m_pEditing == pControl) EndEdit();
    if (m_pFocus == pControl) {
        m_pFocus = nullptr;
        UpdateFocusToolTip();
    }
    if (m_pHot == pControl) m_pHot = nullptr;
    if (m_pCaptured == pControl) m_pCaptured = nullptr;
    m_menus.Forget(pControl);
    for (CControlUI** w : m_watches)
        if (*w == pControl) *w = nullptr;
}

void CPaintManagerUI::OnControlDisabled(CControlUI* pControl) {
    if (m_pCaptured && m_pCaptured->IsDescendantOf(pControl)) m_pCaptured = nullptr;
    if (m_pHot && m_pHot->IsDescendantOf(pControl)) m_pHot = nullptr;
    if (m_pFocus && m_pFocus->IsDescendantOf(pControl)) {
        SetFocus(nullptr);
        // A handler of the "killfocus" may have put the focus back: it still must leave.
        if (m_pFocus && m_pFocus->IsDescendantOf(pControl)) m_pFocus = nullptr;
        UpdateFocusToolTip();
    }
}

void CPaintManagerUI::OnControlHidden(CControlUI* pControl) {
    if (m_pEditing && static_cast<CControlUI*>(m_pEditing)->IsDescendantOf(pControl)) EndEdit();
    if (m_pCaptured && m_pCaptured->IsDescendantOf(pControl)) m_pCaptured = nullptr;
    UpdateFocusToolTip();
}

void CPaintManagerUI::BeginEdit(CEditUI* pEdit) {
    // Without a host m_pEditing stays null, so EndEdit has nothing to do later.
    if (!pEdit || !m_pHost) return;
    m_pEditing = pEdit;
    m_pHost->BeginEdit(pEdit);
}

void CPaintManagerUI::EndEdit() {
    if (!m_pEditing) return;
    // Cleared first, so that a second EndEdit reached from the host's call returns at once.
    m_pEditing = nullptr;
    if (m_pHost) m_pHost->EndEdit();
}

bool CPaintManagerUI::IsCaptionPoint(CDuiPoint pt) const {
    // Left and right of the caption rectangle are margins from the window's sides.
    CDuiSize sz = m_szClient.cx > 0 ? m_szClient : m_szInit;
    // With left 10, right 40 and a window 400 wide, x from 10 to 359 is inside. Top and bottom are
    // plain coordinates.
    if (pt.x < m_rcCaption.left || pt.x >= sz.cx - m_rcCaption.right) return false;
    if (pt.y < m_rcCaption.top || pt.y >= m_rcCaption.bottom) return false;
    CControlUI* hit = FindControl(pt);
    // Focusable controls in the caption, such as its buttons, keep their clicks; labels and
    // background count as caption.
    return !(hit && hit->IsFocusable());
}

std::string CPaintManagerUI::GetToolTipAt(CDuiPoint pt) const {
    CControlUI* hit = FindControl(pt);
    return hit ? hit->GetToolTip() : std::string();
}

void CPaintManagerUI::OnToolTipChanged(CControlUI* pControl) {
    if (pControl && pControl == m_pFocus) UpdateFocusToolTip();
}

void CPaintManagerUI::UpdateFocusToolTip() {
    std::string tip;
    CDuiRect rc;
    if (m_pFocus && m_pFocus->IsToolTipShownWithFocus() && m_pFocus->IsReallyVisible()) {
        tip = m_pFocus->GetToolTip();
        if (!tip.empty()) rc = m_pFocus->GetPos();
    }
    if (tip == m_sFocusToolTip && (tip.empty() || rc == m_rcFocusToolTip)) return;
    m_sFocusToolTip = tip;
    m_rcFocusToolTip = rc;
    if (m_pHost) m_pHost->ShowFocusToolTip(tip, rc);
}
