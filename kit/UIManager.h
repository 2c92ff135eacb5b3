// The paint manager: one per window. It owns the control tree, the skin's shared settings
// (fonts, default colours, default styles, image cache), does the layout, routes input to
// controls (hot, pushed, focus), and delivers notifications.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UIAccessibility.h"
#include "UIControl.h"
#include "UIMenuBar.h"
#include "UIPlatform.h"
#include "UIRender.h"
#include "UIResource.h"

class CContainerUI;
class CEditUI;
class WindowImplBase;

class CPaintManagerUI {
public:
    CPaintManagerUI();
    ~CPaintManagerUI();

    // The program's message loop: runs until the quit message, returns its code.
    static int MessageLoop();

    // The native window (null in model tests: then nothing is drawn or shown natively).
    void SetHost(IWindowHost* host) { m_pHost = host; }
    IWindowHost* GetHost() const { return m_pHost; }

    // Takes ownership of the root and attaches the tree.
    void AttachRoot(std::unique_ptr<CControlUI> root);
    CControlUI* GetRoot() const { return m_pRoot.get(); }

    // Skin settings.
    void SetInitSize(int cx, int cy) { m_szInit = {cx, cy}; }
    CDuiSize GetInitSize() const { return m_szInit; }
    void SetClientSize(int cx, int cy);
    CDuiSize GetClientSize() const { return m_szClient; }
    void SetCaptionRect(const CDuiRect& rc) { m_rcCaption = rc; }
    const CDuiRect& GetCaptionRect() const { return m_rcCaption; }
    void SetRoundCorner(int cx, int cy) { m_szRoundCorner = {cx, cy}; }
    CDuiSize GetRoundCorner() const { return m_szRoundCorner; }
    void SetSizeBox(const CDuiRect& rc) { m_rcSizeBox = rc; }
    const CDuiRect& GetSizeBox() const { return m_rcSizeBox; }
    void SetDefaultFontColor(UIColor c) { m_dwDefaultFontColor = c; }
    UIColor GetDefaultFontColor() const { return m_dwDefaultFontColor; }
    UIColor GetDefaultDisabledColor() const { return m_dwDefaultDisabledColor; }
    UIColor GetDefaultLinkColor() const { return m_dwDefaultLinkColor; }
    void AddFont(const TFontInfo& font) { m_fonts.push_back(font); }
    // Font by index; out of range gives the default font (font 0 unless a skin Font says
    // default="true"), or a built-in default without fonts.
    const TFontInfo& GetFont(int index) const;
    void SetDefaultFontIndex(int index) { m_iDefaultFont = index; }
    int GetFontCount() const { return static_cast<int>(m_fonts.size()); }
    // Default attribute list for a control class ("VScrollBar"), as given in the skin.
    void AddDefaultAttributeList(const std::string& controlClass, const std::string& attributes);
    std::string GetDefaultAttributeList(const std::string& controlClass) const;

    // Decoded image for a resource and mask, decoded once and cached; null when the resource
    // is missing or no platform can decode it.
    std::shared_ptr<IUIImage> GetImage(int resourceId, UIColor mask);
    // An image string, parsed once per manager.
    const TImageInfo& GetImageInfo(const std::string& imageString);

    // Lookup.
    CControlUI* FindControl(const std::string& name) const;
    // Topmost visible control under the point (floats first).
    CControlUI* FindControl(CDuiPoint pt) const;

    // Layout: recomputed before painting when something asked for it, or on demand.
    void NeedUpdate() { m_bUpdateNeeded = true; }
    bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
    void UpdateLayout();
    void Invalidate(const CDuiRect& rc);
    void Paint(IRenderer& r, const CDuiRect& rcPaint);

    // Focus.
    CControlUI* GetFocus() const { return m_pFocus; }
    // Moves the focus: the old control gets "killfocus", then the new one "setfocus". A
    // control that already has the focus gets nothing. Null clears the focus. A control that
    // is disabled, hidden or of another window is refused. When a "killfocus" handler moves
    // the focus itself, its choice stands. An edit that gets the focus begins native editing.
    // Mouse presses call this first; a press whose control does not end up with the focus
    // goes no further (no push, no "click", no "dropdown").
    void SetFocus(CControlUI* pControl);
    // Next (or previous) focusable, visible and enabled tab stop in tree order.
    void MoveFocus(bool forward);
    // The focus mark: a frame around the focused control, shown from the first key the kit
    // takes until the next mouse press (and not while a drop-down menu is open).
    bool IsFocusMarkShown() const { return m_bFocusMark; }
    // Two pixels wide, one on the control's edge and one outside it, in a dark blue that
    // stands out at least 3:1 from white, the window's light blue and the group boxes' grey lines.
    static constexpr UIColor kFocusMarkColor = 0xFF053570;
    static constexpr int kFocusMarkWidth = 2;
    static CDuiRect FocusMarkRect(const CDuiRect& control) {
        return {control.left - 1, control.top - 1, control.right + 1, control.bottom + 1};
    }

    // The window's menu bar (null: none); the kit handles its keys and the presses that close
    // its drop-downs (CMenuNavigator).
    void SetMenuBar(IMenuBarUI* bar) { m_menus.SetMenuBar(bar); }
    const CMenuNavigator& GetMenus() const { return m_menus; }

    // Notifications go to every registered handler.
    void AddNotifier(INotifyUI* notifier);
    void RemoveNotifier(INotifyUI* notifier);
    void SendNotify(CControlUI* sender, const std::string& type, UIWPARAM w = 0, UILPARAM l = 0);

    // Input from the host, in client coordinates. A press on a focusable control sends
    // "setfocus" before anything else of that press; disabled controls get nothing.
    void OnMouseDown(CDuiPoint pt);
    void OnMouseUp(CDuiPoint pt);
    void OnMouseMove(CDuiPoint pt);
    void OnMouseLeave();
    // A key (UIKEY_*), in this order: the menus' keys, Tab and Shift+Tab, then the focused
    // control's own keys (a button's Space and Enter, a list's keys). Returns true when the
    // kit used the key.
    bool OnKeyDown(int key, bool shift, bool alt = false);
    // A control that no longer exists must not stay hot, pushed, captured or focused.
    void ReleaseControl(CControlUI* pControl);
    // A control (and its subtree) was disabled or hidden: the focus leaves a disabled subtree,
    // hot and capture are dropped, native editing of a hidden edit ends.
    void OnControlDisabled(CControlUI* pControl);
    void OnControlHidden(CControlUI* pControl);

    // Native editing of an edit through the host; EndEdit lets the host write the text back.
    void BeginEdit(CEditUI* pEdit);
    void EndEdit();
    CEditUI* GetEditing() const { return m_pEditing; }

    // Keeps a pointer to a control that a notification handler may destroy: the manager sets
    // it to null when the control is destroyed while the watch exists.
    class CControlWatch {
    public:
        CControlWatch(CPaintManagerUI& pm, CControlUI* pControl);
        ~CControlWatch();
        CControlWatch(const CControlWatch&) = delete;
        CControlWatch& operator=(const CControlWatch&) = delete;
        CControlUI* Get() const { return m_pControl; }
        explicit operator bool() const { return m_pControl != nullptr; }

    private:
        CPaintManagerUI& m_pm;
        CControlUI* m_pControl;
    };

    CControlUI* GetHot() const { return m_pHot; }
    // Makes a control hot as the mouse would (a menu item highlighted from the keyboard): the
    // old hot control gets its leave, the new one its enter (pt: where the mouse is).
    void SetHot(CControlUI* pControl, CDuiPoint pt = {});
    CControlUI* GetCaptured() const { return m_pCaptured; }

    // True when a press at pt should drag the window: inside the caption rectangle and not on
    // a focusable control (the title bar's buttons).
    bool IsCaptionPoint(CDuiPoint pt) const;
    // Tooltip of the control under pt.
    std::string GetToolTipAt(CDuiPoint pt) const;
    // The tooltip shown for the control with the focus (empty: none), and the control's
    // report that its tooltip changed.
    const std::string& GetFocusToolTip() const { return m_sFocusToolTip; }
    void OnToolTipChanged(CControlUI* pControl);

    // The window this manager belongs to (set by WindowImplBase).
    void SetWindow(WindowImplBase* wnd) { m_pWindow = wnd; }
    WindowImplBase* GetWindow() const { return m_pWindow; }

    // What assistive technology sees of this window, and its change events.
    CAccessibilityUI& GetAccessibility() { return m_accessibility; }
    const CAccessibilityUI& GetAccessibility() const { return m_accessibility; }

private:
    void ShowFocusMark(bool show);
    // Tells the host the tooltip that the focus shows now, when it changed.
    void UpdateFocusToolTip();

    IWindowHost* m_pHost = nullptr;
    WindowImplBase* m_pWindow = nullptr;
    std::unique_ptr<CControlUI> m_pRoot;
    CDuiSize m_szInit;
    CDuiSize m_szClient;
    CDuiRect m_rcCaption;
    CDuiSize m_szRoundCorner;
    CDuiRect m_rcSizeBox;
    UIColor m_dwDefaultFontColor = 0xFF000000;
    UIColor m_dwDefaultDisabledColor = 0xFFA7A6AA;
    UIColor m_dwDefaultLinkColor = 0xFF0000FF;
    std::vector<TFontInfo> m_fonts;
    std::map<std::string, std::string> m_defaultAttributes;
    int m_iDefaultFont = 0;
    std::map<std::pair<int, UIColor>, std::shared_ptr<IUIImage>> m_images;
    std::map<std::string, TImageInfo> m_imageInfos;
    CEditUI* m_pEditing = nullptr;
    std::vector<CControlUI**> m_watches;
    bool m_bUpdateNeeded = true;
    CControlUI* m_pFocus = nullptr;
    CControlUI* m_pHot = nullptr;
    CControlUI* m_pCaptured = nullptr;
    std::vector<INotifyUI*> m_notifiers;
    bool m_bFocusMark = false;
    std::string m_sFocusToolTip;
    CDuiRect m_rcFocusToolTip;
    CMenuNavigator m_menus{*this};
    CAccessibilityUI m_accessibility{*this};
};
