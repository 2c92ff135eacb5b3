// A text in a rectangle: colours, font, padding, alignment and the kit's inline markup.
#pragma once

#include <string>
#include <vector>

#include "UIControl.h"

class CLabelUI : public CControlUI {
public:
    CLabelUI();
    std::string GetClass() const override;
    void SetAttribute(const std::string& name, const std::string& value) override;

    // UIDT_* flags. A label starts with UIDT_VCENTER alone.
    unsigned GetTextStyle() const { return m_uTextStyle; }
    void SetTextStyle(unsigned style);
    // 0 means the skin's default text colour.
    UIColor GetTextColor() const { return m_dwTextColor; }
    void SetTextColor(UIColor c);
    void SetDisabledTextColor(UIColor c);
    // Index into the skin's font list; -1 means font 0.
    int GetFont() const { return m_iFont; }
    void SetFont(int index);
    const CDuiRect& GetTextPadding() const { return m_rcTextPadding; }
    void SetTextPadding(const CDuiRect& rc);
    // Inline markup: "{u}".."{/u}" underlines, "{a}".."{/a}" draws a link.
    bool IsShowHtml() const { return m_bShowHtml; }
    void SetShowHtml(bool show);
    // A label that takes the keyboard focus and is a Tab stop, so that the keyboard reaches
    // what its tooltip tells (a status line's reason): the tooltip shows while it has the
    // focus. Off by default.
    void SetFocusable(bool focusable) { m_bFocusable = focusable; }
    bool IsFocusable() const override { return m_bFocusable; }
    bool IsToolTipShownWithFocus() const override { return m_bFocusable; }

protected:
    void CopySettingsTo(CControlUI& other) const override;
    std::unique_ptr<CControlUI> CreateSame() const override;
    void PaintText(IRenderer& r) override;
    // The text as PaintText draws it, laid out and cut in rc instead of the control's rectangle.
    void PaintTextIn(IRenderer& r, const CDuiRect& rc);

    unsigned m_uTextStyle = UIDT_VCENTER;
    UIColor m_dwTextColor = 0;
    UIColor m_dwDisabledTextColor = 0;
    int m_iFont = -1;
    CDuiRect m_rcTextPadding;
    bool m_bShowHtml = false;
    bool m_bFocusable = false;
};

// Splits a text with the kit's inline markup into runs; unknown tags stay as text.
std::vector<TTextRun> ParseUIMarkup(const std::string& text);
