/*
 * Offers key presses to the host before the line edit acts on them, and reports context menus and
 * focus loss to it; once detached, the widget behaves as a plain QLineEdit.
 */
#include "kit/qt/QtLineEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "kit/qt/QtHostInternal.h"

bool CQtLineEdit::event(QEvent* e) {
    CQtWindowHost* host = m_pHost;
    // Held until return, so keyPressEvent and focusOutEvent, dispatched from the base call below,
    // are counted too.
    CEventScope scope(host);
    // Tab would otherwise move the Qt focus before keyPressEvent sees it.
    if (e->type() == QEvent::KeyPress && m_pHost) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
            bool handled = false;
            m_pHost->OnEditKey(ke, handled);
            // Consumed even if the host leaves handled false, so Tab never moves Qt's focus.
            return true;
        }
    }
    if (e->type() == QEvent::ContextMenu && m_pHost) m_pHost->OnEditMenu();
    return QLineEdit::event(e);
}

void CQtLineEdit::keyPressEvent(QKeyEvent* e) {
    bool handled = false;
    if (m_pHost) m_pHost->OnEditKey(e, handled);
    if (!handled) QLineEdit::keyPressEvent(e);
}

void CQtLineEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (m_pHost) m_pHost->OnEditFocusOut(e->reason());
}
