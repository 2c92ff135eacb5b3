// The frameless top-level widget of one kit window: its events go to the window's host.
// Internal to kit/qt.
#pragma once

#include <QWidget>

class CQtWindowHost;

class CQtHostWidget : public QWidget {
public:
    // An owned window (a dialog) is a dialog to the window system: window managers keep it
    // above its owner (the owner is its transient parent, set by the host).
    CQtHostWidget(CQtWindowHost* host, bool owned);
    void Detach() { m_pHost = nullptr; }
    CQtWindowHost* Host() const { return m_pHost; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    CQtWindowHost* m_pHost;
};
