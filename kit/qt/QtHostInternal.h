// What the host's widgets share inside kit/qt: the nesting count of their event handlers and
// the keys that go to the kit.
#pragma once

#include <QKeyEvent>

#include <memory>

#include "kit/UIDefs.h"
#include "kit/qt/QtWindowHost.h"

// Counts the host's nesting in its widgets' event handlers, so that a window destroyed from
// inside one of them is deleted only after the handler has returned.
class CEventScope {
public:
    explicit CEventScope(CQtWindowHost* host) : m_pDepth(host ? host->DepthCounter() : nullptr) {
        if (m_pDepth) ++*m_pDepth;
    }
    ~CEventScope() {
        if (m_pDepth) --*m_pDepth;
    }
    CEventScope(const CEventScope&) = delete;
    CEventScope& operator=(const CEventScope&) = delete;

private:
    std::shared_ptr<int> m_pDepth;
};

// The kit's key for a Qt key event (0 for keys the kit does not take); shift and alt as
// pressed.
inline int KeyOf(const QKeyEvent* e, bool& shift, bool& alt) {
    shift = (e->modifiers() & Qt::ShiftModifier) != 0;
    alt = (e->modifiers() & Qt::AltModifier) != 0;
    const int key = e->key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
    switch (key) {
    case Qt::Key_Tab: return UIKEY_TAB;
    case Qt::Key_Backtab: shift = true; return UIKEY_TAB;
    case Qt::Key_Escape: return UIKEY_ESCAPE;
    case Qt::Key_Space: return UIKEY_SPACE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return UIKEY_RETURN;
    case Qt::Key_Up: return UIKEY_UP;
    case Qt::Key_Down: return UIKEY_DOWN;
    case Qt::Key_Left: return UIKEY_LEFT;
    case Qt::Key_Right: return UIKEY_RIGHT;
    case Qt::Key_Home: return UIKEY_HOME;
    case Qt::Key_End: return UIKEY_END;
    case Qt::Key_F4: return UIKEY_F4;
    case Qt::Key_F10: return UIKEY_F10;
    default: return 0;
    }
}

inline bool IsAltF4(const QKeyEvent* e) { return e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier); }
