/*
 * Implements static text with optional simple markup, push buttons, edit fields, list entries and
 * a drop-down list. Attributes that a class does not know go on to its parent class, and copying
 * settings climbs the same chain. Mouse events switch hot and pushed flags, which choose the image
 * at the next paint. Buttons and the drop-down list report through the manager's notifications,
 * whose handlers may destroy the sender, so code after such a call must check first or touch
 * nothing. The drop-down list keeps its entries as children but paints only the selected one's
 * text.
 */
#include "UIControls.h"

#include <cstdlib>

#include "UIManager.h"

namespace {

const TFontInfo& DefaultFont(CPaintManagerUI* pm, int index) {
    static const TFontInfo fallback;
    return pm ? pm->GetFont(index) : fallback;
}

// A rectangle from 10 to 110 with side margins of 4 becomes 14 to 106. Margins larger than the
// rectangle turn it inside out, so callers test IsEmpty before they draw text.
CDuiRect Deflate(const CDuiRect& rc, const CDuiRect& by) {
    return {rc.left + by.left, rc.top + by.top, rc.right - by.right, rc.bottom - by.bottom};
}

}  // namespace

// ---------------------------------------------------------------- CLabelUI

CLabelUI::CLabelUI() = default;

std::string CLabelUI::GetClass() const { return "Label"; }

std::unique_ptr<CControlUI> CLabelUI::CreateSame() const { return std::make_unique<CLabelUI>(); }

void CLabelUI::CopySettingsTo(CControlUI& other) const {
    CControlUI::CopySettingsTo(other);
    // The cast is unchecked: other must be a CLabelUI or derived from it, which Clone ensures by
    // making the target with CreateSame.
    auto& o = static_cast<CLabelUI&>(other);
    o.m_uTextStyle = m_uTextStyle;
    o.m_dwTextColor = m_dwTextColor;
    o.m_dwDisabledTextColor = m_dwDisabledTextColor;
    o.m_iFont = m_iFont;
    o.m_rcTextPadding = m_rcTextPadding;
    o.m_bShowHtml = m_bShowHtml;
}

void CLabelUI::SetAttribute(const std::string& name, const std::string& value) {
    // The order of attributes matters: textstyle replaces the whole flag set, while align, valign
    // and endellipsis change only their own bits, so a textstyle that comes later discards them.
    // With base 0, strtoul reads 0x10 as 16 and 010 as 8.
    if (name == "textcolor") SetTextColor(ParseUIColor(value));
    else if (name == "disabledtextcolor") SetDisabledTextColor(ParseUIColor(value));
    else if (name == "font") SetFont(std::atoi(value.c_str()));
    else if (name == "textpadding") SetTextPadding(ParseUIRect(value));
    else if (name == "showhtml") SetShowHtml(value == "true");
    else if (name == "textstyle") SetTextStyle(static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 0)));
    else if (name == "align") {
        // Both bits are cleared first, so changing from right to center leaves only one set. Left
        // has no bit here: it is what remains for other values.
        unsigned s = m_uTextStyle & ~(UIDT_CENTER | UIDT_RIGHT);
        if (value.find("center") != std::string::npos) s |= UIDT_CENTER;
        else if (value.find("right") != std::string::npos) s |= UIDT_RIGHT;
        SetTextStyle(s);
    } else if (name == "valign") {
        // Top is what remains when neither word is found. The search is for a substring, so
        // "vcenter" works as well as "center".
        unsigned s = m_uTextStyle & ~(UIDT_VCENTER | UIDT_BOTTOM);
        if (value.find("center") != std::string::npos) s |= UIDT_VCENTER;
        else if (value.find("bottom") != std::string::npos) s |= UIDT_BOTTOM;
        SetTextStyle(s);
    } else if (name == "endellipsis") {
        SetTextStyle(value == "true" ? (m_uTextStyle | UIDT_END_ELLIPSIS) : (m_uTextStyle & ~UIDT_END_ELLIPSIS));
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CLabelUI::SetTextStyle(unsigned style) {
    if (m_uTextStyle == style) return;
    m_uTextStyle = style;
    Invalidate();
}

void CLabelUI::SetTextColor(UIColor c) {
    if (m_dwTextColor == c) return;
    m_dwTextColor = c;
    Invalidate();
}

void CLabelUI::SetDisabledTextColor(UIColor c) {
    if (m_dwDisabledTextColor == c) return;
    m_dwDisabledTextColor = c;
    Invalidate();
}

void CLabelUI::SetFont(int index) {
    if (m_iFont == index) return;
    m_iFont = index;
    Invalidate();
}

void CLabelUI::SetTextPadding(const CDuiRect& rc) {
    if (m_rcTextPadding == rc) return;
    m_rcTextPadding = rc;
    Invalidate();
}

void CLabelUI::SetShowHtml(bool show) {
    if (m_bShowHtml == show) return;
    m_bShowHtml = show;
    Invalidate();
}

void CLabelUI::PaintText(IRenderer& r) { PaintTextIn(r, m_rcItem); }

void CLabelUI::PaintTextIn(IRenderer& r, const CDuiRect& rcItem) {
    const std::string text = GetText();
    if (text.empty()) return;
    UIColor color;
    // Colour 0 means not set: the manager's default is used then, or a built-in constant when
    // there is no manager.
    if (IsEnabled()) {
        color = m_dwTextColor != 0 ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0xFF000000);
    } else {
        color = m_dwDisabledTextColor != 0 ? m_dwDisabledTextColor
                                           : (m_pManager ? m_pManager->GetDefaultDisabledColor() : 0xFFA7A6AA);
    }
    const CDuiRect rc = Deflate(rcItem, m_rcTextPadding);
    if (rc.IsEmpty()) return;
    const TFontInfo& font = DefaultFont(m_pManager, m_iFont);
    if (m_bShowHtml) {
        const UIColor link = m_pManager ? m_pManager->GetDefaultLinkColor() : 0xFF0000FF;
        r.DrawRuns(rc, ParseUIMarkup(text), color, link, font, m_uTextStyle);
    } else {
        r.DrawText(rc, text, color, font, m_uTextStyle);
    }
}

// For "a{u}b{/u}c" this gives three runs: a plain, b underlined, c plain. Underline and link are
// independent switches, so they may overlap, and one left open lasts to the end of the text. An
// unknown tag such as {b} stays in the text as it is.
std::vector<TTextRun> ParseUIMarkup(const std::string& text) {
    std::vector<TTextRun> runs;
    bool underline = false;
    bool link = false;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        // Joins neighbours with the same state: in "a{u}{/u}b" the empty pair adds nothing and the
        // result is the single run ab.
        if (!runs.empty() && runs.back().bUnderline == underline && runs.back().bLink == link)
            runs.back().sText += current;
        else
            runs.push_back({current, underline, link});
        current.clear();
    };
    static const struct {
        const char* tag;
        bool link;  // which state the tag switches
        bool on;
    } tags[] = {{"{u}", false, true}, {"{/u}", false, false}, {"{a}", true, true}, {"{/a}", true, false}};
    size_t i = 0;
    while (i < text.size()) {
        bool matched = false;
        if (text[i] == '{') {
            for (const auto& t : tags) {
                const std::string tag = t.tag;
                if (text.compare(i, tag.size(), tag) != 0) continue;
                // The text collected so far belongs to the old state, so it must be stored before
                // the switch changes.
                flush();
                (t.link ? link : underline) = t.on;
                i += tag.size();
                matched = true;
                break;
            }
        }
        if (!matched) current += text[i++];
    }
    flush();
    return runs;
}

// ---------------------------------------------------------------- CButtonUI

CButtonUI::CButtonUI() { m_uTextStyle = UIDT_SINGLELINE | UIDT_CENTER | UIDT_VCENTER; }

std::string CButtonUI::GetClass() const { return "Button"; }

std::unique_ptr<CControlUI> CButtonUI::CreateSame() const { return std::make_unique<CButtonUI>(); }

void CButtonUI::CopySettingsTo(CControlUI& other) const {
    CLabelUI::CopySettingsTo(other);
    auto& o = static_cast<CButtonUI&>(other);
    o.m_sNormalImage = m_sNormalImage;
    o.m_sHotImage = m_sHotImage;
    o.m_sPushedImage = m_sPushedImage;
    o.m_sDisabledImage = m_sDisabledImage;
}

void CButtonUI::SetAttribute(const std::string& name, const std::string& value) {
    if (name == "normalimage") SetNormalImage(value);
    else if (name == "hotimage") SetHotImage(value);
    else if (name == "pushedimage") SetPushedImage(value);
    else if (name == "disabledimage") SetDisabledImage(value);
    else CLabelUI::SetAttribute(name, value);
}

void CButtonUI::SetNormalImage(const std::string& s) {
    m_sNormalImage = s;
    Invalidate();
}
void CButtonUI::SetHotImage(const std::string& s) {
    m_sHotImage = s;
    Invalidate();
}
void CButtonUI::SetPushedImage(const std::string& s) {
    m_sPushedImage = s;
    Invalidate();
}
void CButtonUI::SetDisabledImage(const std::string& s) {
    m_sDisabledImage = s;
    Invalidate();
}

void CButtonUI::SetEnabled(bool enabled) {
    // Cleared before the base call, so that the repaint shows no leftover state and a ButtonUp
    // that arrives later finds m_bPushed false and sends no click.
    if (!enabled) {
        m_bHot = false;
        m_bPushed = false;
    }
    CLabelUI::SetEnabled(enabled);
}

// A click takes two events: ButtonDown sets m_bPushed, and ButtonUp sends "click" only if that
// flag is set and the pointer is inside the button. Releasing outside just resets the flag.
void CButtonUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case UIEventType::MouseEnter:
        if (IsEnabled()) {
            m_bHot = true;
            Invalidate();
        }
        break;
    case UIEventType::MouseLeave:
        if (m_bHot) {
            m_bHot = false;
            Invalidate();
        }
        break;
    case UIEventType::ButtonDown:
        if (IsEnabled()) {
            m_bPushed = true;
            Invalidate();
        }
        break;
    case UIEventType::ButtonUp:
        if (m_bPushed) {
            m_bPushed = false;
            Invalidate();
            // The handler may destroy this button: nothing touches it afterwards.
            if (IsReallyEnabled() && m_rcItem.Contains(event.ptMouse) && m_pManager)
                m_pManager->SendNotify(this, "click");
        }
        break;
    default:
        break;
    }
}

void CButtonUI::PaintStatusImage(IRenderer& r) {
    const std::string* state = nullptr;
    if (!IsEnabled()) state = &m_sDisabledImage;
    else if (m_bPushed) state = &m_sPushedImage;
    else if (m_bHot) state = &m_sHotImage;
    // A state image that is empty or cannot be drawn falls back to the normal one. A pushed button
    // without a pushed image therefore shows the normal image, not the hot one, since only one
    // state is tried.
    if (state && !state->empty() && DrawImage(r, *state)) return;
    DrawImage(r, m_sNormalImage);
}

// ---------------------------------------------------------------- CEditUI

CEditUI::CEditUI() {
    m_uTextStyle = UIDT_SINGLELINE | UIDT_VCENTER;
    m_rcTextPadding = {4, 0, 4, 0};
}

CEditUI::~CEditUI() {
    // Runs while the object is still a CEditUI, so virtual calls made during the release reach
    // this class. The base destructor calls ReleaseControl again if m_pManager is still set, so
    // the manager has to accept the same control twice.
    if (m_pManager) m_pManager->ReleaseControl(this);
}

std::string CEditUI::GetClass() const { return "Edit"; }

std::unique_ptr<CControlUI> CEditUI::CreateSame() const { return std::make_unique<CEditUI>(); }

void CEditUI::CopySettingsTo(CControlUI& other) const {
    CLabelUI::CopySettingsTo(other);
    auto& o = static_cast<CEditUI&>(other);
    o.m_iMaxChar = m_iMaxChar;
    o.m_sNormalImage = m_sNormalImage;
    o.m_sDisabledImage = m_sDisabledImage;
}

void CEditUI::SetAttribute(const std::string& name, const std::string& value) {
    if (name == "maxchar") SetMaxChar(std::atoi(value.c_str()));
    else if (name == "normalimage") SetNormalImage(value);
    else if (name == "disabledimage") SetDisabledImage(value);
    else CLabelUI::SetAttribute(name, value);
}

void CEditUI::SetEnabled(bool enabled) { CLabelUI::SetEnabled(enabled); }

// The maximum characters limit what the user types, not what the program sets: a text read
// from the radio or a file is kept whole.
void CEditUI::SetText(const std::string& text) { CLabelUI::SetText(text); }

// Lowering the limit does not shorten text that is already there; a negative number becomes 0.
void CEditUI::SetMaxChar(int n) { m_iMaxChar = n < 0 ? 0 : n; }

void CEditUI::SetNormalImage(const std::string& s) {
    m_sNormalImage = s;
    Invalidate();
}

void CEditUI::SetDisabledImage(const std::string& s) {
    m_sDisabledImage = s;
    Invalidate();
}

void CEditUI::DoEvent(TEventUI& event) { CLabelUI::DoEvent(event); }

void CEditUI::PaintStatusImage(IRenderer& r) {
    if (!IsEnabled() && !m_sDisabledImage.empty() && DrawImage(r, m_sDisabledImage)) return;
    DrawImage(r, m_sNormalImage);
}

// ---------------------------------------------------------------- CListLabelElementUI

CListLabelElementUI::CListLabelElementUI() = default;

CListLabelElementUI::CListLabelElementUI(const std::string& text) { m_sText = text; }

std::string CListLabelElementUI::GetClass() const { return "ListLabelElement"; }

std::unique_ptr<CControlUI> CListLabelElementUI::CreateSame() const {
    return std::make_unique<CListLabelElementUI>();
}

// ---------------------------------------------------------------- CComboBoxUI

CComboBoxUI::CComboBoxUI() = default;

std::string CComboBoxUI::GetClass() const { return "Combo"; }

std::unique_ptr<CControlUI> CComboBoxUI::CreateSame() const { return std::make_unique<CComboBoxUI>(); }

void CComboBoxUI::CopySettingsTo(CControlUI& other) const {
    // Neither the entries nor the selection is copied at this level, so a clone has to be filled
    // anew.
    CContainerUI::CopySettingsTo(other);
    auto& o = static_cast<CComboBoxUI&>(other);
    o.m_sNormalImage = m_sNormalImage;
    o.m_sHotImage = m_sHotImage;
    o.m_sPushedImage = m_sPushedImage;
    o.m_sDisabledImage = m_sDisabledImage;
    o.m_rcTextPadding = m_rcTextPadding;
}

void CComboBoxUI::SetAttribute(const std::string& name, const std::string& value) {
    if (name == "normalimage") SetNormalImage(value);
    else if (name == "hotimage") SetHotImage(value);
    else if (name == "pushedimage") SetPushedImage(value);
    else if (name == "disabledimage") SetDisabledImage(value);
    else if (name == "textpadding") SetTextPadding(ParseUIRect(value));
    else CContainerUI::SetAttribute(name, value);
}

void CComboBoxUI::SetEnabled(bool enabled) {
    if (!enabled) {
        m_bHot = false;
        m_bPushed = false;
    }
    CContainerUI::SetEnabled(enabled);
}

bool CComboBoxUI::SelectItem(int iIndex) {
    if (iIndex == m_iCurSel) return m_iCurSel >= 0;
    const int old = m_iCurSel;
    // The old selection is dropped before the new index is checked. An index below 0, an empty
    // list, or a hidden or disabled entry therefore leaves nothing selected, and no notification
    // goes out.
    m_iCurSel = -1;
    Invalidate();
    if (iIndex < 0 || m_items.empty()) return false;
    // Indexes past the end mean the last entry: with 3 entries, SelectItem(7) selects 2. The first
    // check compares the index as passed, so if entry 2 was already selected this still notifies,
    // with 2 as both new and old.
    if (iIndex >= GetCount()) iIndex = GetCount() - 1;
    const CControlUI* entry = m_items[static_cast<size_t>(iIndex)].get();
    if (!entry->IsVisible() || !entry->IsEnabled()) return false;
    m_iCurSel = iIndex;
    Invalidate();
    if (!m_pManager) return true;
    // The watch must exist before the notification: afterwards the list may be destroyed, and
    // m_iCurSel may be read only while alive holds. If the list is gone, the result is true for
    // the selection that was made.
    CPaintManagerUI::CControlWatch alive(*m_pManager, this);
    m_pManager->SendNotify(this, "itemselect", static_cast<UIWPARAM>(iIndex), old);
    // The handler may have destroyed the list or selected again.
    return alive ? m_iCurSel >= 0 : true;
}

std::string CComboBoxUI::GetText() const {
    if (m_iCurSel < 0 || m_iCurSel >= GetCount()) return "";
    return m_items[static_cast<size_t>(m_iCurSel)]->GetText();
}

bool CComboBoxUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

bool CComboBoxUI::AddAt(CControlUI* pControl, int iIndex) {
    // The base call comes first, so a refused control leaves the selection alone. With entry 2
    // selected, inserting at 1 or 2 makes it 3; inserting at 3 keeps 2.
    if (!CContainerUI::AddAt(pControl, iIndex)) return false;
    if (m_iCurSel >= 0 && iIndex <= m_iCurSel) ++m_iCurSel;  // the selected entry moved down
    return true;
}

bool CComboBoxUI::Remove(CControlUI* pControl) {
    // The index is looked up before the base call destroys the control. With entry 3 selected,
    // removing entry 1 makes it 2; removing entry 3 itself leaves no selection, and no
    // "itemselect" is sent.
    const int index = GetItemIndex(pControl);
    if (index < 0) return false;
    if (index == m_iCurSel) m_iCurSel = -1;
    else if (index < m_iCurSel) --m_iCurSel;
    Invalidate();
    return CContainerUI::Remove(pControl);
}

void CComboBoxUI::RemoveAll() {
    m_iCurSel = -1;
    Invalidate();
    CContainerUI::RemoveAll();
}

void CComboBoxUI::SetNormalImage(const std::string& s) {
    m_sNormalImage = s;
    Invalidate();
}
void CComboBoxUI::SetHotImage(const std::string& s) {
    m_sHotImage = s;
    Invalidate();
}
void CComboBoxUI::SetPushedImage(const std::string& s) {
    m_sPushedImage = s;
    Invalidate();
}
void CComboBoxUI::SetDisabledImage(const std::string& s) {
    m_sDisabledImage = s;
    Invalidate();
}

// The notification goes out before the popup opens, so a handler can still fill the list. alive is
// tested first, because the other checks would read a destroyed object; a handler that hides or
// disables the list also cancels the popup.
void CComboBoxUI::DropDown() {
    if (!m_pManager) return;
    CPaintManagerUI::CControlWatch alive(*m_pManager, this);
    m_pManager->SendNotify(this, "dropdown");
    if (!alive || !IsReallyVisible() || !IsReallyEnabled()) return;
    if (IWindowHost* host = m_pManager->GetHost()) host->ShowDropDown(this);
}

// Entries are shown only by the host's popup: they get no place in the window.
void CComboBoxUI::SetPos(const CDuiRect& rc) { m_rcItem = rc; }

CControlUI* CComboBoxUI::FindControl(CDuiPoint pt) {
    // The answer is the list itself and not an entry, since entries have no place in the window.
    if (!m_bVisible || !m_rcItem.Contains(pt)) return nullptr;
    return this;
}

void CComboBoxUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case UIEventType::MouseEnter:
        if (IsEnabled()) {
            m_bHot = true;
            Invalidate();
        }
        break;
    case UIEventType::MouseLeave:
        if (m_bHot) {
            m_bHot = false;
            Invalidate();
        }
        break;
    case UIEventType::ButtonDown:
        // The list opens on the press, not on the release, and a disabled parent blocks it too.
        // Flag and repaint come before DropDown, as the object may not exist afterwards.
        if (IsReallyEnabled()) {
            m_bPushed = true;
            Invalidate();
            DropDown();  // may destroy this list
        }
        break;
    case UIEventType::ButtonUp:
        if (m_bPushed) {
            m_bPushed = false;
            Invalidate();
        }
        break;
    default:
        break;
    }
}

// Replaces the container's painting, so the entries in m_items are not drawn in the window. The
// border comes last, over images and text, and the clip is popped on the one path that pushed it.
void CComboBoxUI::DoPaint(IRenderer& r, const CDuiRect& clip) {
    if (!m_bVisible) return;
    if (m_rcItem.Intersect(clip).IsEmpty()) return;
    r.PushClip(m_rcItem);
    PaintBkColor(r);
    PaintBkImage(r);
    const std::string* state = nullptr;
    if (!IsEnabled()) state = &m_sDisabledImage;
    else if (m_bPushed) state = &m_sPushedImage;
    else if (m_bHot) state = &m_sHotImage;
    if (!(state && !state->empty() && DrawImage(r, *state))) DrawImage(r, m_sNormalImage);
    const std::string text = GetText();
    const CDuiRect rc = Deflate(m_rcItem, m_rcTextPadding);
    if (!text.empty() && !rc.IsEmpty()) {
        UIColor color = 0xFF000000;
        if (m_pManager) color = IsEnabled() ? m_pManager->GetDefaultFontColor() : m_pManager->GetDefaultDisabledColor();
        r.DrawText(rc, text, color, DefaultFont(m_pManager, -1), UIDT_SINGLELINE | UIDT_VCENTER | UIDT_END_ELLIPSIS);
    }
    PaintBorder(r);
    r.PopClip();
}
