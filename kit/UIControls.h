// The kit's plain controls: label, button, edit, list entry and drop-down list.
#pragma once

#include <string>
#include <vector>

#include "UIContainer.h"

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
};

// Splits a text with the kit's inline markup into runs; unknown tags stay as text.
std::vector<TTextRun> ParseUIMarkup(const std::string& text);

// A push button: hot while the mouse is over it, pushed while pressed; "click" when the
// button is released over it. Disabling it clears both states.
class CButtonUI : public CLabelUI {
public:
    CButtonUI();  // text style UIDT_SINGLELINE | UIDT_CENTER | UIDT_VCENTER
    std::string GetClass() const override;
    void SetAttribute(const std::string& name, const std::string& value) override;
    bool IsFocusable() const override { return true; }
    void SetEnabled(bool enabled) override;

    const std::string& GetNormalImage() const { return m_sNormalImage; }
    void SetNormalImage(const std::string& s);
    const std::string& GetHotImage() const { return m_sHotImage; }
    void SetHotImage(const std::string& s);
    const std::string& GetPushedImage() const { return m_sPushedImage; }
    void SetPushedImage(const std::string& s);
    const std::string& GetDisabledImage() const { return m_sDisabledImage; }
    void SetDisabledImage(const std::string& s);

    bool IsHot() const { return m_bHot; }
    bool IsPushed() const { return m_bPushed; }

    void DoEvent(TEventUI& event) override;

protected:
    void CopySettingsTo(CControlUI& other) const override;
    std::unique_ptr<CControlUI> CreateSame() const override;
    void PaintStatusImage(IRenderer& r) override;

    std::string m_sNormalImage;
    std::string m_sHotImage;
    std::string m_sPushedImage;
    std::string m_sDisabledImage;
    bool m_bHot = false;
    bool m_bPushed = false;
};

// A one-line edit field. While it has the focus the host lays a native editor over it.
class CEditUI : public CLabelUI {
public:
    CEditUI();  // text style UIDT_SINGLELINE | UIDT_VCENTER, text padding (4, 0, 4, 0)
    ~CEditUI() override;  // ends native editing while the edit is still whole
    std::string GetClass() const override;
    void SetAttribute(const std::string& name, const std::string& value) override;
    bool IsFocusable() const override { return true; }
    void SetEnabled(bool enabled) override;
    // Cuts the text to the maximum number of characters (UTF-8 code points).
    void SetText(const std::string& text) override;

    // Maximum number of characters; 0 means no limit.
    int GetMaxChar() const { return m_iMaxChar; }
    void SetMaxChar(int n);
    const std::string& GetNormalImage() const { return m_sNormalImage; }
    void SetNormalImage(const std::string& s);
    const std::string& GetDisabledImage() const { return m_sDisabledImage; }
    void SetDisabledImage(const std::string& s);

    void DoEvent(TEventUI& event) override;

protected:
    void CopySettingsTo(CControlUI& other) const override;
    std::unique_ptr<CControlUI> CreateSame() const override;
    void PaintStatusImage(IRenderer& r) override;

    int m_iMaxChar = 0;
    std::string m_sNormalImage;
    std::string m_sDisabledImage;
};

// One entry of a drop-down list.
class CListLabelElementUI : public CLabelUI {
public:
    CListLabelElementUI();
    explicit CListLabelElementUI(const std::string& text);
    std::string GetClass() const override;

protected:
    std::unique_ptr<CControlUI> CreateSame() const override;
};

// A drop-down list. Its entries are its children (CListLabelElementUI), owned by it; they are
// not laid out or painted in the window, only in the popup. The control shows the text of
// the selected entry.
class CComboBoxUI : public CContainerUI {
public:
    CComboBoxUI();
    std::string GetClass() const override;
    void SetAttribute(const std::string& name, const std::string& value) override;
    bool IsFocusable() const override { return true; }
    void SetEnabled(bool enabled) override;

    // Selecting entry i, without taking the focus:
    //  1. i equal to the current selection: nothing happens, no notification;
    //  2. otherwise the selection becomes -1 first; a negative i leaves it there;
    //  3. an empty list stays at -1; i past the end takes the last entry;
    //  4. an entry that is not visible and enabled is refused (selection stays -1);
    //  5. the entry becomes the selection and "itemselect" is sent, handled before this
    //     call returns.
    // Returns true when an entry is selected afterwards.
    bool SelectItem(int iIndex);
    int GetCurSel() const { return m_iCurSel; }
    // The selected entry's text, empty without selection.
    std::string GetText() const override;

    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl) override;
    void RemoveAll() override;  // also clears the selection

    const std::string& GetNormalImage() const { return m_sNormalImage; }
    void SetNormalImage(const std::string& s);
    const std::string& GetHotImage() const { return m_sHotImage; }
    void SetHotImage(const std::string& s);
    const std::string& GetPushedImage() const { return m_sPushedImage; }
    void SetPushedImage(const std::string& s);
    const std::string& GetDisabledImage() const { return m_sDisabledImage; }
    void SetDisabledImage(const std::string& s);
    bool IsHot() const { return m_bHot; }
    // Pushed while the mouse button that opened the list is held down.
    bool IsPushed() const { return m_bPushed; }

    // Text area inside the frame (left, top, right, bottom margins).
    const CDuiRect& GetTextPadding() const { return m_rcTextPadding; }
    void SetTextPadding(const CDuiRect& rc) { m_rcTextPadding = rc; }

    // Opens the popup: sends "dropdown", then asks the host to show the entries.
    void DropDown();

    void SetPos(const CDuiRect& rc) override;
    CControlUI* FindControl(CDuiPoint pt) override;
    void DoEvent(TEventUI& event) override;
    void DoPaint(IRenderer& r, const CDuiRect& clip) override;

protected:
    void CopySettingsTo(CControlUI& other) const override;
    std::unique_ptr<CControlUI> CreateSame() const override;

    int m_iCurSel = -1;
    std::string m_sNormalImage;
    std::string m_sHotImage;
    std::string m_sPushedImage;
    std::string m_sDisabledImage;
    CDuiRect m_rcTextPadding{4, 1, 22, 1};
    bool m_bHot = false;
    bool m_bPushed = false;
};
