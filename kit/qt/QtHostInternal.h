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

// The kit's key for a Qt key event (0 for keys the kit does not take); shift as pressed.
inline int KeyOf(const QKeyEvent* e, bool& shift) {
    shift = (e->modifiers() & Qt::ShiftModifier) != 0;
    switch (e->key()) {
    case Qt::Key_Tab: return UIKEY_TAB;
    case Qt::Key_Backtab: shift = true; return UIKEY_TAB;
    case Qt::Key_Escape: return UIKEY_ESCAPE;
    case Qt::Key_Space: return UIKEY_SPACE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return UIKEY_RETURN;
    default: return 0;
    }
}

inline bool IsAltF4(const QKeyEvent* e) { return e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier); }
