/*
 * Holds the settings that all controls share, reads them from skin attributes, and paints a
 * control in layers. Setters return early when the value stays the same; otherwise those that
 * affect the layout go through NeedUpdate and those that affect only the look through Invalidate.
 * Both reach the window through m_pManager, which is null until SetManager attaches the control,
 * so a detached control can be configured freely and asks for no repaint. Derived classes change
 * the picture by overriding single Paint steps, which DoPaint calls in a fixed order.
 */
#include "UIControl.h"

#include <cstdlib>

#include "UIAttributes.h"
#include "UIContainer.h"
#include "UIManager.h"

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
    if (m_pManager) m_pManager->ReleaseControl(this);
}

std::string CControlUI::GetClass() const { return "Control"; }

std::unique_ptr<CControlUI> CControlUI::CreateSame() const { return std::make_unique<CControlUI>(); }

// CreateSame supplies an object of the derived class and CopySettingsTo fills it, so a class with
// settings of its own has to override both. The copy has no manager, parent or position yet.
std::unique_ptr<CControlUI> CControlUI::Clone() const {
    std::unique_ptr<CControlUI> copy = CreateSame();
    CopySettingsTo(*copy);
    return copy;
}

// Assigns the fields directly instead of calling setters, so copying triggers no layout, repaint
// or tooltip notice. A tooltip source that has not been asked yet is copied as a source, and each
// control then asks it for itself.
void CControlUI::CopySettingsTo(CControlUI& o) const {
    o.m_sName = m_sName;
    o.m_cxyFixed = m_cxyFixed;
    o.m_rcPadding = m_rcPadding;
    o.m_bFloat = m_bFloat;
    o.m_rcFloat = m_rcFloat;
    o.m_bVisible = m_bVisible;
    o.m_bEnabled = m_bEnabled;
    o.m_bTabStop = m_bTabStop;
    o.m_dwBkColor = m_dwBkColor;
    o.m_dwBkColor2 = m_dwBkColor2;
    o.m_nBorderSize = m_nBorderSize;
    o.m_dwBorderColor = m_dwBorderColor;
    o.m_sBkImage = m_sBkImage;
    o.m_sText = m_sText;
    o.m_sToolTip = m_sToolTip;
    o.m_toolTipSource = m_toolTipSource;
}

// The source is asked at the first call and then dropped; later calls return the stored text, even
// if the source would now answer differently.
const std::string& CControlUI::GetToolTip() const {
    if (m_toolTipSource) {
        m_sToolTip = m_toolTipSource();
        m_toolTipSource = nullptr;
    }
    return m_sToolTip;
}

void CControlUI::SetToolTip(const std::string& tip) {
    m_sToolTip = tip;
    // A source left in place would overwrite the new text at the next GetToolTip.
    m_toolTipSource = nullptr;
    if (m_pManager) m_pManager->OnToolTipChanged(this);
}

void CControlUI::SetToolTipSource(std::function<std::string()> source) {
    m_sToolTip.clear();
    m_toolTipSource = std::move(source);
    if (m_pManager) m_pManager->OnToolTipChanged(this);
}

// Unknown names are ignored. Flags are true only for the exact text "true", so "1" or "TRUE"
// switches them off, and a size that does not start with a number becomes 0.
void CControlUI::SetAttribute(const std::string& name, const std::string& value) {
    if (name == "name") SetName(value);
    else if (name == "width") SetFixedWidth(std::atoi(value.c_str()));
    else if (name == "height") SetFixedHeight(std::atoi(value.c_str()));
    else if (name == "padding") SetPadding(ParseUIRect(value));
    else if (name == "float") SetFloat(value == "true");
    else if (name == "pos") SetFloatPos(ParseUIRect(value));
    else if (name == "visible") SetVisible(value == "true");
    else if (name == "enabled") SetEnabled(value == "true");
    else if (name == "bkcolor") SetBkColor(ParseUIColor(value));
    else if (name == "bkcolor2") SetBkColor2(ParseUIColor(value));
    else if (name == "bordersize") SetBorderSize(std::atoi(value.c_str()));
    else if (name == "bordercolor") SetBorderColor(ParseUIColor(value));
    else if (name == "bkimage") SetBkImage(value);
    else if (name == "text") SetText(value);
    else if (name == "tooltip") SetToolTip(value);
}

// Reads pairs such as width="80" text='OK' and applies each one as soon as it is complete. The
// first malformed pair ends the reading, but the pairs before it stay applied.
void CControlUI::ApplyAttributeList(const std::string& list) {
    size_t i = 0;
    const size_t n = list.size();
    while (i < n) {
        while (i < n && (list[i] == ' ' || list[i] == '\t' || list[i] == '\n' || list[i] == '\r')) ++i;
        size_t nameStart = i;
        while (i < n && list[i] != '=' && list[i] != ' ') ++i;
        std::string name = list.substr(nameStart, i - nameStart);
        while (i < n && list[i] == ' ') ++i;
        if (i >= n || list[i] != '=') break;
        ++i;
        while (i < n && list[i] == ' ') ++i;
        if (i >= n || (list[i] != '"' && list[i] != '\'')) break;
        // The value runs to the next quote of the same kind, so single quotes can enclose double
        // ones. There are no escapes.
        const char quote = list[i++];
        size_t valueStart = i;
        while (i < n && list[i] != quote) ++i;
        if (i >= n) break;  // unterminated value: the rest is ignored
        std::string value = list.substr(valueStart, i - valueStart);
        ++i;
        // A pair without a name, such as ="x", is skipped and reading goes on.
        if (!name.empty()) SetAttribute(name, value);
    }
}

// Clamped before the comparison, so -5 on a control whose width is already 0 counts as no change.
void CControlUI::SetFixedWidth(int cx) {
    if (cx < 0) cx = 0;
    if (m_cxyFixed.cx == cx) return;
    m_cxyFixed.cx = cx;
    NeedUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
    if (cy < 0) cy = 0;
    if (m_cxyFixed.cy == cy) return;
    m_cxyFixed.cy = cy;
    NeedUpdate();
}

void CControlUI::SetPadding(const CDuiRect& rc) {
    if (m_rcPadding == rc) return;
    m_rcPadding = rc;
    NeedUpdate();
}

void CControlUI::SetFloat(bool bFloat) {
    if (m_bFloat == bFloat) return;
    m_bFloat = bFloat;
    NeedUpdate();
}

void CControlUI::SetFloatPos(const CDuiRect& rc) {
    if (m_rcFloat == rc) return;
    m_rcFloat = rc;
    NeedUpdate();
}

void CControlUI::SetVisible(bool visible) {
    if (m_bVisible == visible) return;
    if (!visible) Invalidate();  // the area it leaves
    m_bVisible = visible;
    NeedUpdate();
    // Told after the flag has changed, so the manager already finds the control hidden; SetEnabled
    // tells it before the change instead.
    if (!visible && m_pManager) m_pManager->OnControlHidden(this);
}

void CControlUI::SetEnabled(bool enabled) {
    if (m_bEnabled == enabled) return;
    // The focus leaves while the control is still enabled, so that its "killfocus" comes from
    // an enabled control; nothing is sent by it once it is disabled.
    if (!enabled && m_pManager) m_pManager->OnControlDisabled(this);
    m_bEnabled = enabled;
    Invalidate();
}

// Starts with the control itself and climbs to the root, so one hidden ancestor is enough for
// false.
bool CControlUI::IsReallyVisible() const {
    for (const CControlUI* p = this; p; p = p->m_pParent)
        if (!p->m_bVisible) return false;
    return true;
}

bool CControlUI::IsReallyEnabled() const {
    for (const CControlUI* p = this; p; p = p->m_pParent)
        if (!p->m_bEnabled) return false;
    return true;
}

// A control counts as its own descendant; a null ancestor gives false.
bool CControlUI::IsDescendantOf(const CControlUI* ancestor) const {
    for (const CControlUI* p = this; p; p = p->m_pParent)
        if (p == ancestor) return true;
    return false;
}

void CControlUI::SetBkColor(UIColor c) {
    if (m_dwBkColor == c) return;
    m_dwBkColor = c;
    Invalidate();
}

void CControlUI::SetBkColor2(UIColor c) {
    if (m_dwBkColor2 == c) return;
    m_dwBkColor2 = c;
    Invalidate();
}

void CControlUI::SetBorderSize(int n) {
    if (m_nBorderSize == n) return;
    m_nBorderSize = n;
    Invalidate();
}

void CControlUI::SetBorderColor(UIColor c) {
    if (m_dwBorderColor == c) return;
    m_dwBorderColor = c;
    Invalidate();
}

void CControlUI::SetBkImage(const std::string& image) {
    if (m_sBkImage == image) return;
    m_sBkImage = image;
    Invalidate();
}

// Repaints but asks for no new layout: the text does not change the control's size here.
void CControlUI::SetText(const std::string& text) {
    if (m_sText == text) return;
    m_sText = text;
    Invalidate();
}

// The focus is kept in the manager alone, so no flag in the control can disagree with it.
bool CControlUI::IsFocused() const { return m_pManager && m_pManager->GetFocus() == this; }

void CControlUI::SetFocus() {
    if (m_pManager) m_pManager->SetFocus(this);
}

void CControlUI::SetPos(const CDuiRect& rc) { m_rcItem = rc; }

// Looks at the control's own visible flag, not at its ancestors', and finds disabled controls too.
CControlUI* CControlUI::FindControl(CDuiPoint pt) {
    if (!m_bVisible || !m_rcItem.Contains(pt)) return nullptr;
    return this;
}

void CControlUI::SetManager(CPaintManagerUI* manager, CContainerUI* parent) {
    m_pManager = manager;
    m_pParent = parent;
}

void CControlUI::Invalidate() {
    if (m_pManager) m_pManager->Invalidate(m_rcItem);
}

// A new size or position can move other controls as well, so the whole client area is repainted
// and not just this rectangle.
void CControlUI::NeedUpdate() {
    if (!m_pManager) return;
    m_pManager->NeedUpdate();
    CDuiSize sz = m_pManager->GetClientSize();
    m_pManager->Invalidate({0, 0, sz.cx, sz.cy});
}

void CControlUI::DoEvent(TEventUI& event) { (void)event; }

// Paints from back to front, so the border ends up over the text and the images. The pushed clip
// keeps each step inside the control and has to be popped before returning.
void CControlUI::DoPaint(IRenderer& r, const CDuiRect& clip) {
    if (!m_bVisible) return;
    if (m_rcItem.Intersect(clip).IsEmpty()) return;
    r.PushClip(m_rcItem);
    PaintBkColor(r);
    PaintBkImage(r);
    PaintStatusImage(r);
    PaintText(r);
    PaintBorder(r);
    r.PopClip();
}

// Colour 0 means no background; the second colour counts only when the first is set.
void CControlUI::PaintBkColor(IRenderer& r) {
    if (m_dwBkColor == 0) return;
    if (m_dwBkColor2 != 0)
        r.FillGradient(m_rcItem, m_dwBkColor, m_dwBkColor2);
    else
        r.FillRect(m_rcItem, m_dwBkColor);
}

void CControlUI::PaintBkImage(IRenderer& r) {
    if (!m_sBkImage.empty()) DrawImage(r, m_sBkImage);
}

void CControlUI::PaintStatusImage(IRenderer& r) { (void)r; }

void CControlUI::PaintText(IRenderer& r) { (void)r; }

void CControlUI::PaintBorder(IRenderer& r) {
    if (m_nBorderSize > 0 && m_dwBorderColor != 0) r.DrawBorder(m_rcItem, m_nBorderSize, m_dwBorderColor);
}

// The fallback is static because a reference to it is returned and has to outlive the call.
const TFontInfo& CControlUI::GetFontInfo(int index) const {
    static const TFontInfo fallback;
    return m_pManager ? m_pManager->GetFont(index) : fallback;
}

// Returns true once it has reached the drawing, and false when the image is unknown, cannot be had
// or has an empty area.
bool CControlUI::DrawImage(IRenderer& r, const std::string& image) {
    if (image.empty() || !m_pManager) return false;
    const TImageInfo& info = m_pManager->GetImageInfo(image);
    if (!info.bValid) return false;
    std::shared_ptr<IUIImage> img = m_pManager->GetImage(info.nResource, info.dwMask);
    if (!img) return false;

    CDuiRect dest = m_rcItem;
    // rcDest is relative to the control's top left corner: for a control at 100,50, the rectangle
    // 2,2,20,20 becomes 102,52,120,70.
    if (info.bDest) {
        dest = {m_rcItem.left + info.rcDest.left, m_rcItem.top + info.rcDest.top,
                m_rcItem.left + info.rcDest.right, m_rcItem.top + info.rcDest.bottom};
    }
    CDuiRect src = info.bSource ? info.rcSource : CDuiRect{0, 0, img->Width(), img->Height()};
    if (dest.IsEmpty() || src.IsEmpty()) return false;

    const CDuiRect& c = info.rcCorner;
    // Without corner margins the whole source is stretched over the destination in one call.
    if (c.left == 0 && c.top == 0 && c.right == 0 && c.bottom == 0) {
        r.DrawImage(*img, dest, src);
        return true;
    }
    // Nine-slice: corners unscaled, edges stretched along their side, centre stretched.
    const int dx[4] = {dest.left, dest.left + c.left, dest.right - c.right, dest.right};
    // Each array holds the four cut lines of one axis. With margins of 10, a destination from 0 to
    // 100 is cut at 0, 10, 90, 100 and a source from 0 to 30 at 0, 10, 20, 30, so only the middle
    // part is scaled, from 10 to 80.
    const int dy[4] = {dest.top, dest.top + c.top, dest.bottom - c.bottom, dest.bottom};
    const int sx[4] = {src.left, src.left + c.left, src.right - c.right, src.right};
    const int sy[4] = {src.top, src.top + c.top, src.bottom - c.bottom, src.bottom};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            CDuiRect d{dx[col], dy[row], dx[col + 1], dy[row + 1]};
            CDuiRect s{sx[col], sy[row], sx[col + 1], sy[row + 1]};
            // A margin of 0 makes its row or column empty, and those slices are left out.
            if (d.IsEmpty() || s.IsEmpty()) continue;
            r.DrawImage(*img, d, s);
        }
    }
    return true;
}
