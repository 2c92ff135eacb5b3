#include "UILabel.h"

#include <cstdlib>

#include "UIAttributes.h"
#include "UIManager.h"

CLabelUI::CLabelUI() = default;

std::string CLabelUI::GetClass() const { return "Label"; }

std::unique_ptr<CControlUI> CLabelUI::CreateSame() const { return std::make_unique<CLabelUI>(); }

void CLabelUI::CopySettingsTo(CControlUI& other) const {
    CControlUI::CopySettingsTo(other);
    auto& o = static_cast<CLabelUI&>(other);
    o.m_uTextStyle = m_uTextStyle;
    o.m_dwTextColor = m_dwTextColor;
    o.m_dwDisabledTextColor = m_dwDisabledTextColor;
    o.m_iFont = m_iFont;
    o.m_rcTextPadding = m_rcTextPadding;
    o.m_bShowHtml = m_bShowHtml;
    o.m_bFocusable = m_bFocusable;
}

void CLabelUI::SetAttribute(const std::string& name, const std::string& value) {
    if (name == "textcolor") SetTextColor(ParseUIColor(value));
    else if (name == "disabledtextcolor") SetDisabledTextColor(ParseUIColor(value));
    else if (name == "font") SetFont(std::atoi(value.c_str()));
    else if (name == "textpadding") SetTextPadding(ParseUIRect(value));
    else if (name == "showhtml") SetShowHtml(value == "true");
    else if (name == "textstyle") SetTextStyle(static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 0)));
    else if (name == "align") {
        // Both bits are cleared first so that a new alignment replaces the old one: 0x25 with
        // "right" becomes 0x24, then 0x26. Left has no bit of its own, so a value with neither
        // word means left.
        unsigned s = m_uTextStyle & ~(UIDT_CENTER | UIDT_RIGHT);
        if (value.find("center") != std::string::npos) s |= UIDT_CENTER;
        else if (value.find("right") != std::string::npos) s |= UIDT_RIGHT;
        SetTextStyle(s);
    } else if (name == "valign") {
        // Works as for align, with top as the case that has no bit; since the word is only
        // searched for, "vcenter" matches too.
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
    if (IsEnabled()) {
        // Colour 0 stands for "not set", so it cannot be used to ask for transparent black. The
        // fixed colour serves a label that has no manager yet.
        color = m_dwTextColor != 0 ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultFontColor() : 0xFF000000);
    } else {
        color = m_dwDisabledTextColor != 0 ? m_dwDisabledTextColor
                                           : (m_pManager ? m_pManager->GetDefaultDisabledColor() : 0xFFA7A6AA);
    }
    const CDuiRect rc = rcItem.Deflate(m_rcTextPadding);
    // Padding can use up the whole rectangle: a width of 6 with 4 on both sides gives left 4 and
    // right 2, and nothing is drawn.
    if (rc.IsEmpty()) return;
    const TFontInfo& font = GetFontInfo(m_iFont);
    if (m_bShowHtml) {
        const UIColor link = m_pManager ? m_pManager->GetDefaultLinkColor() : 0xFF0000FF;
        r.DrawRuns(rc, ParseUIMarkup(text), color, link, font, m_uTextStyle);
    } else {
        r.DrawText(rc, text, color, font, m_uTextStyle);
    }
}

// Scans once, keeping one flag for underline and one for link. The two may overlap, but a tag does
// not nest in itself: one "{/u}" ends any number of "{u}", and an unclosed tag lasts to the end.
// "a{u}b{/u}c" gives three runs.
std::vector<TTextRun> ParseUIMarkup(const std::string& text) {
    std::vector<TTextRun> runs;
    bool underline = false;
    bool link = false;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        // Joins text whose style did not really change, so "a{u}{/u}b" gives the single run "ab".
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
                // The comparison stops at the end of the text, so a trailing "{u" is no match.
                if (text.compare(i, tag.size(), tag) != 0) continue;
                // Must come before the switch: the text gathered so far belongs to the old style.
                flush();
                (t.link ? link : underline) = t.on;
                i += tag.size();
                matched = true;
                break;
            }
        }
        // Going byte by byte does not split UTF-8 characters into wrong tags, as '{' never occurs
        // inside a multi-byte sequence.
        if (!matched) current += text[i++];
    }
    flush();
    return runs;
}
