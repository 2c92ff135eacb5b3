#include "kit/qt/QtWindowManager.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <string>

#if defined(Q_OS_UNIX)
#include <xcb/xcb.h>
#endif

namespace {

#if defined(Q_OS_UNIX)
// Qt's xcb plug-in reads this window property when it sets _NET_WM_WINDOW_TYPE; the value is
// its WindowType bit for a menu.
constexpr const char* kXcbWindowTypeProperty = "_q_xcb_wm_window_type";
constexpr int kXcbWindowTypeMenu = 0x10;

struct CFree {
    void operator()(void* p) const { std::free(p); }
};

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, CFree> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::string(name).size()), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The bytes of a window's property, empty when it has none.
std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    std::unique_ptr<xcb_get_property_reply_t, CFree> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 256), nullptr));
    if (!reply) return {};
    const int length = xcb_get_property_value_length(reply.get());
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())), static_cast<size_t>(length));
}

// The name that the running window manager gives itself (EWMH: _NET_WM_NAME of the window
// that the root's _NET_SUPPORTING_WM_CHECK names); empty without one.
std::string WindowManagerName() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return {};
    const std::string check = Property(c, screen->root, Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() < sizeof(xcb_window_t)) return {};
    xcb_window_t wm = 0;
    check.copy(reinterpret_cast<char*>(&wm), sizeof wm);
    return Property(c, wm, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"));
}
#endif

// Raises its widget and asks for the focus once the widget is shown.
class CRaiseOnShow : public QObject {
public:
    explicit CRaiseOnShow(QWidget& w) : QObject(&w) { w.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            w->raise();
            w->activateWindow();
        }
        return false;
    }
};

}  // namespace

void RaiseWhenShown(QWidget& dialog) { new CRaiseOnShow(dialog); }  // owned by the dialog

void MarkMessageBoxWindow(QWidget& box) {
#if defined(Q_OS_UNIX)
    static const bool openbox = WindowManagerName() == "Openbox";
    if (!openbox) return;
    box.winId();
    QWindow* w = box.windowHandle();
    if (!w) return;
    w->setProperty(kXcbWindowTypeProperty, kXcbWindowTypeMenu);
    // Qt reads the property again only when the flags change: a change and its undo.
    const Qt::WindowFlags flags = w->flags();
    w->setFlags(flags ^ Qt::WindowStaysOnTopHint);
    w->setFlags(flags);
#else
    (void)box;
#endif
}
