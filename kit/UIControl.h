// The base of every control: settings, position, state and painting.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "UIDefs.h"
#include "UIRender.h"

class CPaintManagerUI;
class CContainerUI;

// Input events that the paint manager hands to a control.
enum class UIEventType {
    MouseEnter,
    MouseLeave,
    ButtonDown,
    ButtonUp,
    MouseMove,
    SetFocus,
    KillFocus,
    KeyDown,
};

struct TEventUI {
    UIEventType Type = UIEventType::MouseMove;
    CDuiPoint ptMouse;
    int nKey = 0;         // UIKEY_* for KeyDown
    bool bAlt = false;    // KeyDown: with Alt held
    bool bHandled = false;  // KeyDown: set by a control that used the key
};

// The kit's keys, numbered as the Windows virtual keys. Letters and digits are their
// upper-case ASCII codes ('A' to 'Z', '0' to '9').
enum : int {
    UIKEY_TAB = 9,
    UIKEY_RETURN = 13,
    UIKEY_ESCAPE = 27,
    UIKEY_SPACE = 32,
    UIKEY_END = 35,
    UIKEY_HOME = 36,
    UIKEY_LEFT = 37,
    UIKEY_UP = 38,
    UIKEY_RIGHT = 39,
    UIKEY_DOWN = 40,
    UIKEY_F4 = 115,
    UIKEY_F10 = 121,
};

// True for the keys of letters and digits.
inline bool IsUIKeyChar(int key) { return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'); }

class CControlUI {
public:
    CControlUI();
    virtual ~CControlUI();

    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    // Class name, for example "Control", "Button", "VerticalLayout".
    virtual std::string GetClass() const;
    // A new control of the same class with all the settings, images and sizes this one has
    // now, but no children, no parent and no manager. Later changes affect only one of them.
    virtual std::unique_ptr<CControlUI> Clone() const;

    // Generic string attribute, as the skin text names them ("name", "width", "height",
    // "padding", "inset", "childpadding", "float", "pos", "visible", "enabled", "bkcolor",
    // "bkcolor2", "bordersize", "bordercolor", "bkimage", "text", "textcolor", "font",
    // "align"/"textstyle", "textpadding", "tooltip", "showhtml", images, "maxchar").
    virtual void SetAttribute(const std::string& name, const std::string& value);
    // Applies a list of name="value" pairs (the skin's Default values); values may hold
    // single quotes.
    void ApplyAttributeList(const std::string& list);

    const std::string& GetName() const { return m_sName; }
    void SetName(const std::string& name) { m_sName = name; }

    // Size: 0 means "no fixed size"; such children share the free room of their layout.
    int GetFixedWidth() const { return m_cxyFixed.cx; }
    int GetFixedHeight() const { return m_cxyFixed.cy; }
    void SetFixedWidth(int cx);
    void SetFixedHeight(int cy);

    // Outer margin inside the parent's layout.
    const CDuiRect& GetPadding() const { return m_rcPadding; }
    void SetPadding(const CDuiRect& rc);

    // A floating control sits at its own rectangle in window coordinates, above the others.
    bool IsFloat() const { return m_bFloat; }
    void SetFloat(bool bFloat);
    const CDuiRect& GetFloatPos() const { return m_rcFloat; }
    void SetFloatPos(const CDuiRect& rc);

    bool IsVisible() const { return m_bVisible; }
    virtual void SetVisible(bool visible);
    bool IsEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(bool enabled);
    // Visible here and in every parent.
    bool IsReallyVisible() const;
    bool IsReallyEnabled() const;

    UIColor GetBkColor() const { return m_dwBkColor; }
    void SetBkColor(UIColor c);
    UIColor GetBkColor2() const { return m_dwBkColor2; }
    void SetBkColor2(UIColor c);
    int GetBorderSize() const { return m_nBorderSize; }
    void SetBorderSize(int n);
    UIColor GetBorderColor() const { return m_dwBorderColor; }
    void SetBorderColor(UIColor c);
    void SetBkImage(const std::string& image);

    virtual std::string GetText() const { return m_sText; }
    virtual void SetText(const std::string& text);
    const std::string& GetToolTip() const;
    void SetToolTip(const std::string& tip);
    // A tooltip that costs a look at the system is made when it is first asked for (shown,
    // or read by a screen reader), not each time it might change; kept from then on.
    void SetToolTipSource(std::function<std::string()> source);

    // Keyboard focus: only controls that accept it get "setfocus"/"killfocus".
    virtual bool IsFocusable() const { return false; }
    // Whether Tab stops at this focusable control (true unless set otherwise); a control that
    // is no tab stop still takes the focus from the mouse.
    bool IsTabStop() const { return m_bTabStop; }
    void SetTabStop(bool tabStop) { m_bTabStop = tabStop; }
    bool IsFocused() const;
    void SetFocus();
    // Whether the tooltip shows while this control has the keyboard focus too, not only under
    // the mouse (a control that takes the focus for what its tooltip tells).
    virtual bool IsToolTipShownWithFocus() const { return false; }

    // Position in window coordinates, as the last layout gave it.
    const CDuiRect& GetPos() const { return m_rcItem; }
    virtual void SetPos(const CDuiRect& rc);

    // The deepest visible control under pt (window coordinates), or null.
    virtual CControlUI* FindControl(CDuiPoint pt);

    CContainerUI* GetParent() const { return m_pParent; }
    // True when this control is ancestor or ancestor's descendant (a control is its own).
    bool IsDescendantOf(const CControlUI* ancestor) const;
    CPaintManagerUI* GetManager() const { return m_pManager; }
    // Attaches this control (and its children) to a manager and a parent.
    virtual void SetManager(CPaintManagerUI* manager, CContainerUI* parent);

    void Invalidate();
    // Asks the manager to lay out the window again before the next paint.
    void NeedUpdate();

    virtual void DoEvent(TEventUI& event);
    virtual void DoPaint(IRenderer& r, const CDuiRect& clip);

protected:
    // Copies this control's settings into a freshly made control of the same class.
    virtual void CopySettingsTo(CControlUI& other) const;
    virtual std::unique_ptr<CControlUI> CreateSame() const;

    virtual void PaintBkColor(IRenderer& r);
    virtual void PaintBkImage(IRenderer& r);
    virtual void PaintStatusImage(IRenderer& r);
    virtual void PaintText(IRenderer& r);
    virtual void PaintBorder(IRenderer& r);
    // The manager's font by index (a built-in default without a manager).
    const TFontInfo& GetFontInfo(int index) const;
    // Draws an image string into this control's rectangle; false when nothing was drawn.
    bool DrawImage(IRenderer& r, const std::string& image);

    std::string m_sName;
    CDuiSize m_cxyFixed;
    CDuiRect m_rcPadding;
    bool m_bFloat = false;
    CDuiRect m_rcFloat;
    bool m_bVisible = true;
    bool m_bEnabled = true;
    bool m_bTabStop = true;
    UIColor m_dwBkColor = 0;
    UIColor m_dwBkColor2 = 0;
    int m_nBorderSize = 0;
    UIColor m_dwBorderColor = 0;
    std::string m_sBkImage;
    std::string m_sText;
    mutable std::string m_sToolTip;
    mutable std::function<std::string()> m_toolTipSource;  // empty once the tooltip is made

    CDuiRect m_rcItem;
    CContainerUI* m_pParent = nullptr;
    CPaintManagerUI* m_pManager = nullptr;
};
