// One kit control as Qt's accessibility sees it: the kit's description (role, name, value,
// states, bounds) in Qt's terms, the default action, and an edit's or a list's text.
// Internal to kit/qt.
#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class CAccessibilityUI;
class CControlUI;
class CQtHostWidget;

class CQtAccessibleControl : public QAccessibleInterface,
                             public QAccessibleActionInterface,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    CQtAccessibleControl(CQtHostWidget* widget, CControlUI* control);

    CControlUI* Control() const { return m_pControl; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The default action; carried out after the call returns, as a click would be, so that
    // the caller (a screen reader over D-Bus) is not held for the length of a Read.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    // The text of an edit or the selected entry of a list; no selection, no cursor.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // An edit's text changes as a whole, through the kit.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    // The kit's view of the window, or null once the window is gone.
    CAccessibilityUI* Model() const;
    QString Value() const;
    void SetValue(const QString& text);

    QPointer<CQtHostWidget> m_pWidget;
    CControlUI* m_pControl;
};
