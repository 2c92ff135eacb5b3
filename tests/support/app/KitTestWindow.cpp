/*
 * Gives tests a window that logs what the kit tells it, and functions that play mouse and key
 * input into its widget. Input is delivered synchronously, so its direct effects are in the
 * records when a helper returns. Work that is posted instead needs KitWaitFor or KitProcessEvents
 * before a test checks it. The two hooks, m_onNotify and m_onMessage, let a test act from inside a
 * handler.
 */
#include "tests/support/app/KitTestWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWidget>

#include "kit/UIControls.h"
#include "kit/qt/QtWindowHost.h"

CKitTestWindow::CKitTestWindow(int cx, int cy, std::string skin) : WindowImplBase(cx, cy), m_sSkin(std::move(skin)) {}

CKitTestWindow::~CKitTestWindow() = default;

void CKitTestWindow::OnNotify(TNotifyUI& msg) {
    const std::string name = msg.pSender ? msg.pSender->GetName() : std::string();
    // A "click" from "ok" is noted as "click:ok", and one without a sender as "click:".
    m_notes.push_back(msg.sType + ":" + name);
    // Taken before m_onNotify runs, because that hook may change the sender's text.
    if (msg.sType == "killfocus" && msg.pSender) m_killTexts.push_back(name + "=" + msg.pSender->GetText());
    if (m_onNotify) m_onNotify(msg);
}

bool CKitTestWindow::HandleCustomMessage(uint32_t msg, UIWPARAM w, UILPARAM l, UILRESULT& result) {
    (void)l;
    m_messageThread = std::this_thread::get_id();
    if (m_onMessage) m_onMessage(msg, w);
    // Raised last: a thread that sees the new count in this atomic also sees the thread id written
    // above and the effects of m_onMessage.
    ++m_nMessages;
    result = static_cast<UILRESULT>(w + 1);
    return true;
}

void CKitTestWindow::OnCloseRequest(int code) {
    m_closeRequests.push_back(code);
    if (m_bDestroyOnClose) DestroyWindow();
}

// Null when there is no host or it is of another type; Widget() passes that null on.
CQtWindowHost* CKitTestWindow::QtHost() const { return dynamic_cast<CQtWindowHost*>(GetHost()); }

QWidget* CKitTestWindow::Widget() const {
    CQtWindowHost* host = QtHost();
    return host ? host->Widget() : nullptr;
}

std::string KitSkinHeader(int cx, int cy) {
    // The Window element stays open, so the caller appends the controls and the closing tag.
    return "<Window size=\"" + std::to_string(cx) + "," + std::to_string(cy) +
           "\" caption=\"0,0,0,30\" roundcorner=\"5,5\" defaultfontcolor=\"#FF386382\">"
           "<Font name=\"微软雅黑\" size=\"12\" default=\"true\" />"
           "<Font name=\"微软雅黑\" size=\"13\" bold=\"true\" />";
}

namespace {

void SendMouse(QWidget* w, QEvent::Type type, QPoint pt, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPointF local(pt);
    const QPointF global(w->mapToGlobal(pt));
    // The second position is the scene position, which equals the local one for a top-level
    // widget.
    QMouseEvent e(type, local, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

void KitPress(QWidget* w, QPoint pt) { SendMouse(w, QEvent::MouseButtonPress, pt, Qt::LeftButton, Qt::LeftButton); }
// Qt's buttons argument is the state after the event, so a release of the only held button reports
// none.
void KitRelease(QWidget* w, QPoint pt) { SendMouse(w, QEvent::MouseButtonRelease, pt, Qt::LeftButton, Qt::NoButton); }
void KitMove(QWidget* w, QPoint pt, bool leftDown) {
    SendMouse(w, QEvent::MouseMove, pt, Qt::NoButton, leftDown ? Qt::LeftButton : Qt::NoButton);
}
void KitDoubleClick(QWidget* w, QPoint pt) {
    KitPress(w, pt);
    KitRelease(w, pt);
    // The double-click event takes the place of the second press, as in Qt's own sequence, and
    // still needs its release.
    SendMouse(w, QEvent::MouseButtonDblClick, pt, Qt::LeftButton, Qt::LeftButton);
    KitRelease(w, pt);
}
void KitClick(QWidget* w, QPoint pt) {
    KitPress(w, pt);
    KitRelease(w, pt);
}

void KitKey(QWidget* w, int qtKey, int modifiers, const QString& text) {
    const auto mods = Qt::KeyboardModifiers(modifiers);
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QApplication::sendEvent(w, &release);
}

bool KitWaitFor(const std::function<bool()>& pred, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        // Checked only after pred() has failed, so a condition met during the last pass still
        // counts, even past the limit.
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

void KitProcessEvents() {
    // Handlers may post further events, which the later passes pick up; a longer chain can still
    // leave some pending.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}
