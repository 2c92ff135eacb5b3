// The line edit laid over a CEditUI while it is edited: input methods, the clipboard and the
// selection come with it. Its keys and its focus loss go to the host. Internal to kit/qt.
#pragma once

#include <QLineEdit>

class CQtWindowHost;

class CQtLineEdit : public QLineEdit {
public:
    CQtLineEdit(CQtWindowHost* host, QWidget* parent) : QLineEdit(parent), m_pHost(host) {}
    void Detach() { m_pHost = nullptr; }

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    CQtWindowHost* m_pHost;
};
