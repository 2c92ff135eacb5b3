/*
 * Turns the Qt events of a kit window into calls on its host and keeps no state beyond the host
 * pointer. That pointer can become null while an event is being handled, so the handlers test it
 * before use, and again between two calls. Keys are translated by KeyOf first, and a request to
 * close is passed to the host instead of being carried out here.
 */
#include "kit/qt/QtHostWidget.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include "kit/qt/QtHostInternal.h"

CQtHostWidget::CQtHostWidget(CQtWindowHost* host, bool owned)
    : QWidget(nullptr, (owned ? Qt::Dialog : Qt::Window) | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint),
      m_pHost(host) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool CQtHostWidget::event(QEvent* e) {
    CQtWindowHost* host = m_pHost;
    // Covers the handlers that QWidget::event calls below as well, so the host's count stays
    // raised until the whole event is done.
    CEventScope scope(host);
    if (host) {
        switch (e->type()) {
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            host->OnActivationChange();
            break;
        case QEvent::ToolTip: {
            auto* he = static_cast<QHelpEvent*>(e);
            host->OnToolTip(he->pos(), he->globalPos());
            // Handled here, so Qt's own tooltip handling does not run as well.
            return true;
        }
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(e);
            // Tab goes to the kit, not to Qt's focus chain.
            if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
                keyPressEvent(ke);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::event(e);
}

void CQtHostWidget::paintEvent(QPaintEvent* e) {
    if (!m_pHost) return;
    QPainter painter(this);
    m_pHost->OnPaint(painter, e->rect());
}

void CQtHostWidget::mousePressEvent(QMouseEvent* e) {
    if (m_pHost) m_pHost->OnMousePress(e, false);
    // The press may have ended the host: ask again.
    if (m_pHost) m_pHost->OnPressMove(e);
}

// Qt sends this in place of the second press of a double click, so the steps of a press are
// repeated here, with the flag set.
void CQtHostWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (m_pHost) m_pHost->OnMousePress(e, true);
    if (m_pHost) m_pHost->OnPressMove(e);
}

void CQtHostWidget::mouseMoveEvent(QMouseEvent* e) {
    if (m_pHost) m_pHost->OnMouseMove(e);
}

void CQtHostWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (m_pHost) m_pHost->OnMouseRelease(e);
}

void CQtHostWidget::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (m_pHost) m_pHost->OnMouseLeave();
}

void CQtHostWidget::keyPressEvent(QKeyEvent* e) {
    if (!m_pHost) return;
    // Must come before KeyOf, which would turn F4 into an ordinary kit key.
    if (IsAltF4(e)) {
        // Without a window manager nobody turns Alt+F4 into a close request but us.
        m_pHost->OnSystemClose();
        return;
    }
    bool shift = false;
    bool alt = false;
    const int key = KeyOf(e, shift, alt);
    if (key == 0) {
        // An ignored key is free to go on to others; accepting it would swallow keys that the kit
        // does not take.
        e->ignore();
        return;
    }
    m_pHost->OnKey(key, shift, alt);
}

void CQtHostWidget::closeEvent(QCloseEvent* e) {
    // The kit decides whether the window goes; Destroy deletes it without a close event.
    e->ignore();
    if (m_pHost) m_pHost->OnSystemClose();
}

void CQtHostWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (m_pHost) m_pHost->OnResized();
}

// False tells Qt that no other widget took the focus, so moving it is left to the kit.
bool CQtHostWidget::focusNextPrevChild(bool next) {
    (void)next;
    return false;
}
