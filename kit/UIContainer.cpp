/*
 * Owns child controls, gives them their places, and passes painting and hit tests down to them.
 * The plain container lays every visible child over the same inner area, while the box layout puts
 * them one after another along an axis. Changes to the children or the spacing call NeedUpdate,
 * and SetPos then hands out rectangles from the parent down. Floating children stay out of both
 * layouts and take their own window position. Painting and hit testing use opposite orders, so
 * that the control drawn on top is the one the mouse finds.
 */
#include "UIContainer.h"

#include <algorithm>
#include <cstdlib>

#include "UIAttributes.h"
#include "UIManager.h"

CContainerUI::CContainerUI() = default;

// Children go first, while this container is still whole; each of them makes the manager
// forget it.
CContainerUI::~CContainerUI() { RemoveAll(); }

std::string CContainerUI::GetClass() const { return "Container"; }

// A subclass with settings of its own needs its own version, because CopySettingsTo casts the new
// object without a check.
std::unique_ptr<CControlUI> CContainerUI::CreateSame() const { return std::make_unique<CContainerUI>(); }

void CContainerUI::CopySettingsTo(CControlUI& other) const {
    CControlUI::CopySettingsTo(other);
    auto& o = static_cast<CContainerUI&>(other);
    o.m_rcInset = m_rcInset;
    o.m_iChildPadding = m_iChildPadding;
}

void CContainerUI::SetAttribute(const std::string& name, const std::string& value) {
    if (name == "inset") SetInset(ParseUIRect(value));
    else if (name == "childpadding") SetChildPadding(std::atoi(value.c_str()));
    else CControlUI::SetAttribute(name, value);
}

bool CContainerUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

bool CContainerUI::AddAt(CControlUI* pControl, int iIndex) {
    // A control with a parent is owned already; taking it here would give it two owners.
    if (!pControl || pControl->GetParent()) return false;
    // An index equal to the count is allowed and appends.
    if (iIndex < 0 || iIndex > GetCount()) return false;
    // Neither this container nor one of its ancestors, nor a window's root, can become a child.
    if (IsDescendantOf(pControl)) return false;
    if (pControl->GetManager() && pControl->GetManager()->GetRoot() == pControl) return false;
    // Ownership passes here. After any refusal above, the control still belongs to the caller.
    m_items.insert(m_items.begin() + iIndex, std::unique_ptr<CControlUI>(pControl));
    // Sets the parent that the test at the top relies on, and brings a whole added subtree under
    // this window's manager.
    pControl->SetManager(m_pManager, this);
    NeedUpdate();
    return true;
}

bool CContainerUI::Remove(CControlUI* pControl) {
    // Compares addresses only, so a pointer that is not a child is not dereferenced and gives
    // false.
    auto it = std::find_if(m_items.begin(), m_items.end(),
                           [pControl](const std::unique_ptr<CControlUI>& p) { return p.get() == pControl; });
    if (it == m_items.end()) return false;
    // Out of the list first: the destructor may reach code that walks the tree.
    std::unique_ptr<CControlUI> doomed = std::move(*it);
    m_items.erase(it);
    NeedUpdate();
    doomed.reset();
    return true;
}

void CContainerUI::RemoveAll() {
    if (m_items.empty()) return;
    std::vector<std::unique_ptr<CControlUI>> doomed;
    // The list is empty before the first child is destroyed, so code reached from the destructors
    // finds no half-destroyed children in it.
    doomed.swap(m_items);
    NeedUpdate();
    doomed.clear();
}

int CContainerUI::GetCount() const { return static_cast<int>(m_items.size()); }

CControlUI* CContainerUI::GetItemAt(int iIndex) const {
    if (iIndex < 0 || iIndex >= GetCount()) return nullptr;
    return m_items[static_cast<size_t>(iIndex)].get();
}

int CContainerUI::GetItemIndex(CControlUI* pControl) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == pControl) return static_cast<int>(i);
    return -1;
}

void CContainerUI::SetInset(const CDuiRect& rc) {
    if (m_rcInset == rc) return;
    // Equal values return above, so setting the same inset again asks for no new layout.
    m_rcInset = rc;
    NeedUpdate();
}

void CContainerUI::SetChildPadding(int n) {
    if (m_iChildPadding == n) return;
    m_iChildPadding = n;
    NeedUpdate();
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CContainerUI* parent) {
    CControlUI::SetManager(manager, parent);
    // Goes down the whole subtree, as each child container does the same for its own children.
    for (auto& item : m_items) item->SetManager(manager, this);
}

void CContainerUI::SetPos(const CDuiRect& rc) {
    m_rcItem = rc;
    CDuiRect inner{rc.left + m_rcInset.left, rc.top + m_rcInset.top, rc.right - m_rcInset.right,
                   rc.bottom - m_rcInset.bottom};
    for (auto& item : m_items) {
        CControlUI* p = item.get();
        // A hidden child keeps its old rectangle until a layout finds it visible.
        if (!p->IsVisible() || p->IsFloat()) continue;
        const CDuiRect& pad = p->GetPadding();
        CDuiRect r{inner.left + pad.left, inner.top + pad.top, inner.right - pad.right,
                   inner.bottom - pad.bottom};
        // A fixed size counts from the left or top and overrides the padding on the far side: in
        // an inner width of 100 with padding 10 on both sides a child spans 10 to 90, and with a
        // fixed width of 30 it spans 10 to 40.
        if (p->GetFixedWidth() > 0) r.right = r.left + p->GetFixedWidth();
        if (p->GetFixedHeight() > 0) r.bottom = r.top + p->GetFixedHeight();
        // Padding wider than the area would turn the rectangle inside out; it becomes empty
        // instead.
        r.right = std::max(r.right, r.left);
        r.bottom = std::max(r.bottom, r.top);
        p->SetPos(r);
    }
    PlaceFloats(inner);
}

void CContainerUI::PlaceFloats(const CDuiRect& rcInner) {
    (void)rcInner;  // floats sit at window coordinates, not relative to the parent
    // Hidden ones too: their place does not depend on the others, and it is known at once
    // when they are shown.
    for (auto& item : m_items) {
        CControlUI* p = item.get();
        if (p->IsFloat()) p->SetPos(p->GetFloatPos());
    }
}

CControlUI* CContainerUI::FindControl(CDuiPoint pt) {
    // This also rules out the children: a float that reaches beyond its parent is not found there,
    // just as painting clips it.
    if (!m_bVisible || !m_rcItem.Contains(pt)) return nullptr;
    // Floats lie above the rest; later children above earlier ones.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if ((*it)->IsFloat())
            if (CControlUI* hit = (*it)->FindControl(pt)) return hit;
    // The second pass runs only when no float was hit; within it the last child wins, as it is
    // painted last.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
        if (!(*it)->IsFloat())
            if (CControlUI* hit = (*it)->FindControl(pt)) return hit;
    // A point that no child claims belongs to the container itself.
    return this;
}

void CContainerUI::DoPaint(IRenderer& r, const CDuiRect& clip) {
    if (!m_bVisible) return;
    // Children get only the part of the dirty area that lies inside this container, and an empty
    // part saves the walk through the subtree.
    CDuiRect rcClip = m_rcItem.Intersect(clip);
    if (rcClip.IsEmpty()) return;
    // Children are clipped by this container; floats are drawn after the others, and the
    // border last so that nothing covers the frame.
    r.PushClip(m_rcItem);
    PaintBkColor(r);
    PaintBkImage(r);
    PaintStatusImage(r);
    PaintText(r);
    for (auto& item : m_items)
        if (!item->IsFloat()) item->DoPaint(r, rcClip);
    for (auto& item : m_items)
        if (item->IsFloat()) item->DoPaint(r, rcClip);
    PaintBorder(r);
    r.PopClip();
}

// Lays children in a row or a column in two passes: the first adds up what fixed sizes, padding
// and gaps take, the second places the children and shares the rest among those without a fixed
// size.
void CBoxLayoutUI::SetPos(const CDuiRect& rc) {
    m_rcItem = rc;
    const CDuiRect inner{rc.left + m_rcInset.left, rc.top + m_rcInset.top, rc.right - m_rcInset.right,
                         rc.bottom - m_rcInset.bottom};
    const bool v = m_bVertical;
    // Along the axis: start and length; across it: start and length.
    const int alongStart = v ? inner.top : inner.left;
    const int alongLen = v ? inner.GetHeight() : inner.GetWidth();
    const int acrossStart = v ? inner.left : inner.top;
    const int acrossLen = v ? inner.GetWidth() : inner.GetHeight();
    // These pick the height or the width by direction, so that the passes below are written once
    // for both.
    auto fixedAlong = [v](const CControlUI* p) { return v ? p->GetFixedHeight() : p->GetFixedWidth(); };
    auto fixedAcross = [v](const CControlUI* p) { return v ? p->GetFixedWidth() : p->GetFixedHeight(); };
    auto padBefore = [v](const CControlUI* p) { return v ? p->GetPadding().top : p->GetPadding().left; };
    auto padAfter = [v](const CControlUI* p) { return v ? p->GetPadding().bottom : p->GetPadding().right; };
    auto padAcrossBefore = [v](const CControlUI* p) { return v ? p->GetPadding().left : p->GetPadding().top; };
    auto padAcrossAfter = [v](const CControlUI* p) { return v ? p->GetPadding().right : p->GetPadding().bottom; };

    int nLaid = 0;
    int nFlexible = 0;
    int nTaken = 0;
    for (auto& item : m_items) {
        const CControlUI* p = item.get();
        // Both passes must skip the same children, or the shares would not add up to the free
        // length.
        if (!p->IsVisible() || p->IsFloat()) continue;
        ++nLaid;
        nTaken += padBefore(p) + padAfter(p) + fixedAlong(p);
        if (fixedAlong(p) <= 0) ++nFlexible;
    }
    // Gaps lie only between children, one fewer than the children laid out.
    if (nLaid > 1) nTaken += m_iChildPadding * (nLaid - 1);
    // When the fixed parts alone are too long, flexible children get length 0 and the fixed ones
    // run past the end; nothing is shrunk.
    const int nFree = std::max(0, alongLen - nTaken);
    const int nShare = nFlexible > 0 ? nFree / nFlexible : 0;
    // The pixels left by the division go one each to the first flexible children. A length of 100
    // with three of them and gaps of 4 leaves 92: lengths 31, 31 and 30 at 0, 35 and 70, ending
    // exactly at 100.
    int nExtra = nFlexible > 0 ? nFree % nFlexible : 0;

    int pos = alongStart;
    for (auto& item : m_items) {
        CControlUI* p = item.get();
        if (!p->IsVisible() || p->IsFloat()) continue;
        pos += padBefore(p);
        int len = fixedAlong(p);
        if (len <= 0) {
            len = nShare;
            if (nExtra > 0) {
                ++len;
                --nExtra;
            }
        }
        const int a0 = acrossStart + padAcrossBefore(p);
        int alen = fixedAcross(p);
        // Without a fixed size across the axis, the child fills the width or height between its
        // paddings.
        if (alen <= 0) alen = acrossLen - padAcrossBefore(p) - padAcrossAfter(p);
        alen = std::max(0, alen);
        CDuiRect r = v ? CDuiRect{a0, pos, a0 + alen, pos + len} : CDuiRect{pos, a0, pos + len, a0 + alen};
        p->SetPos(r);
        // The gap is added after the last child too, which does no harm because the position is
        // not used again.
        pos += len + padAfter(p) + m_iChildPadding;
    }
    PlaceFloats(inner);
}

std::string CVerticalLayoutUI::GetClass() const { return "VerticalLayout"; }
// The new object has default settings; inset and child padding reach it through CopySettingsTo.
std::unique_ptr<CControlUI> CVerticalLayoutUI::CreateSame() const { return std::make_unique<CVerticalLayoutUI>(); }

std::string CHorizontalLayoutUI::GetClass() const { return "HorizontalLayout"; }
std::unique_ptr<CControlUI> CHorizontalLayoutUI::CreateSame() const { return std::make_unique<CHorizontalLayoutUI>(); }
