// Basic types of the window kit: geometry, colours, text style flags, notifications.
#pragma once

#include <cstdint>
#include <string>

struct CDuiPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CDuiPoint&) const = default;
};

struct CDuiSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const CDuiSize&) const = default;
};

// Rectangles are (left, top, right, bottom); right and bottom are exclusive.
struct CDuiRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int GetWidth() const { return right - left; }
    int GetHeight() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(CDuiPoint pt) const {
        return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom;
    }
    CDuiRect Intersect(const CDuiRect& o) const {
        CDuiRect r{left > o.left ? left : o.left, top > o.top ? top : o.top,
                   right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom};
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
        return r;
    }
    // This rectangle less margins on each side.
    CDuiRect Deflate(const CDuiRect& by) const {
        return {left + by.left, top + by.top, right - by.right, bottom - by.bottom};
    }
    bool operator==(const CDuiRect&) const = default;
};

// Colours are ARGB words: 0xAARRGGBB.
using UIColor = uint32_t;

// Text style flags; the values are those of the Windows DrawText flags the skin numbers use
// (4 = left + vertical centre, 5 = centre both ways, 6 = right + vertical centre).
enum : unsigned {
    UIDT_LEFT = 0x0,
    UIDT_CENTER = 0x1,
    UIDT_RIGHT = 0x2,
    UIDT_VCENTER = 0x4,
    UIDT_BOTTOM = 0x8,
    UIDT_SINGLELINE = 0x20,
    UIDT_END_ELLIPSIS = 0x8000,
};

// Message box flags and answers, as the Windows values.
enum : unsigned {
    UIMB_OK = 0x0,
    UIMB_YESNO = 0x4,
    UIMB_ICONERROR = 0x10,
    UIMB_ICONWARNING = 0x30,
    UIMB_DEFBUTTON2 = 0x100,  // the second button (No) is the default
};
enum : int {
    UIID_OK = 1,
    UIID_YES = 6,
    UIID_NO = 7,
};

// Window messages the kit and the program exchange.
enum : uint32_t {
    UIWM_CLOSE = 0x0010,
    UIWM_USER = 0x0400,
};

using UIWPARAM = uintptr_t;
using UILPARAM = intptr_t;
using UILRESULT = intptr_t;

class CControlUI;

// A notification from a control to the window's handler: its type text ("click", "setfocus",
// "killfocus", "itemselect", "dropdown") and the control that sent it.
struct TNotifyUI {
    std::string sType;
    CControlUI* pSender = nullptr;
    CDuiPoint ptMouse;
    UIWPARAM wParam = 0;
    UILPARAM lParam = 0;
};

class INotifyUI {
public:
    virtual ~INotifyUI() = default;
    virtual void OnNotify(TNotifyUI& msg) = 0;
};
