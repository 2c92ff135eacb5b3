#include "kit/qt/QtAccessibleControl.h"

#include <QTimer>

#include <algorithm>

#include "kit/UIAccessibility.h"
#include "kit/UIControls.h"
#include "kit/qt/QtAccessibleWindow.h"
#include "kit/qt/QtHostWidget.h"
#include "kit/qt/QtRenderer.h"
#include "kit/qt/QtWindowHost.h"

namespace {

QAccessible::Role QtRole(UIAccRole role) {
    switch (role) {
    // AT-SPI has no title bar; Qt would call it a text. A tool bar holds its buttons.
    case UIAccRole::TitleBar: return QAccessible::ToolBar;
    case UIAccRole::MenuBar: return QAccessible::MenuBar;
    case UIAccRole::MenuBarItem:
    case UIAccRole::MenuItem: return QAccessible::MenuItem;
    case UIAccRole::Menu: return QAccessible::PopupMenu;
    case UIAccRole::Separator: return QAccessible::Separator;
    case UIAccRole::PushButton: return QAccessible::Button;
    case UIAccRole::ComboBox: return QAccessible::ComboBox;
    case UIAccRole::ListItem: return QAccessible::ListItem;
    case UIAccRole::EditableText: return QAccessible::EditableText;
    case UIAccRole::StaticText: return QAccessible::StaticText;
    case UIAccRole::StatusBar: return QAccessible::StatusBar;
    case UIAccRole::Graphic: return QAccessible::Graphic;
    case UIAccRole::Group: return QAccessible::Grouping;
    case UIAccRole::None: break;
    }
    return QAccessible::NoRole;
}

// The cast gives null when Qt has no interface for the widget or one of another class; callers
// then answer with null.
CQtAccessibleWindow* WindowInterface(CQtHostWidget* widget) {
    return widget ? dynamic_cast<CQtAccessibleWindow*>(QAccessible::queryAccessibleInterface(widget)) : nullptr;
}

}  // namespace

CQtAccessibleControl::CQtAccessibleControl(CQtHostWidget* widget, CControlUI* control)
    : m_pWidget(widget), m_pControl(control) {}

// Null when the widget or its host is gone. Callers test this before anything else.
CAccessibilityUI* CQtAccessibleControl::Model() const {
    if (!m_pWidget || !m_pWidget->Host()) return nullptr;
    return &m_pWidget->Host()->Manager().GetAccessibility();
}

// The pointer is only looked up in the model here, so this can be asked about a control that has
// already been destroyed.
bool CQtAccessibleControl::isValid() const {
    const CAccessibilityUI* model = Model();
    return model && model->IsNode(m_pControl);
}

QWindow* CQtAccessibleControl::window() const { return m_pWidget ? m_pWidget->windowHandle() : nullptr; }

// Takes screen coordinates, as rect() returns them. Only direct children are tried and the first
// hit wins; a point on the control itself but on none of them gives null.
QAccessibleInterface* CQtAccessibleControl::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* c = child(i);
        if (c && c->rect().contains(x, y)) return c;
    }
    return nullptr;
}

QAccessibleInterface* CQtAccessibleControl::parent() const {
    CAccessibilityUI* model = Model();
    CQtAccessibleWindow* window = WindowInterface(m_pWidget);
    if (!model || !window || !model->IsNode(m_pControl)) return nullptr;
    CControlUI* p = model->Parent(m_pControl);
    // A control without a parent in the model sits directly below the window, so the window's own
    // interface closes the chain upwards.
    return p ? window->ControlInterface(p) : window;
}

QAccessibleInterface* CQtAccessibleControl::child(int index) const {
    CAccessibilityUI* model = Model();
    CQtAccessibleWindow* window = WindowInterface(m_pWidget);
    if (!model || !window || !model->IsNode(m_pControl)) return nullptr;
    const std::vector<CControlUI*> children = model->Children(m_pControl);
    // The list is fetched anew on each call, so an index that fitted an earlier childCount() may
    // be out of range by now.
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return window->ControlInterface(children[static_cast<size_t>(index)]);
}

int CQtAccessibleControl::childCount() const {
    CAccessibilityUI* model = Model();
    if (!model || !model->IsNode(m_pControl)) return 0;
    return static_cast<int>(model->Children(m_pControl).size());
}

int CQtAccessibleControl::indexOfChild(const QAccessibleInterface* child) const {
    // Null for a null argument or for an interface that is not a control's, the window's for
    // example; the answer is then -1.
    const auto* control = dynamic_cast<const CQtAccessibleControl*>(child);
    CAccessibilityUI* model = Model();
    if (!control || !model || !model->IsNode(m_pControl)) return -1;
    const std::vector<CControlUI*> children = model->Children(m_pControl);
    // Compares the controls and not the interface objects. The index found is the one child()
    // accepts, as both use the same list.
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] == control->Control()) return static_cast<int>(i);
    return -1;
}

QString CQtAccessibleControl::text(QAccessible::Text t) const {
    CAccessibilityUI* model = Model();
    if (!model || !model->IsNode(m_pControl)) return {};
    const TAccDescription d = model->Describe(m_pControl);
    switch (t) {
    case QAccessible::Name: return ToQString(d.sName);
    case QAccessible::Value: return ToQString(d.sValue);
    case QAccessible::Description: return ToQString(d.sDescription);
    default: return {};
    }
}

// Only the value can be set; a new name or description is ignored.
void CQtAccessibleControl::setText(QAccessible::Text t, const QString& text) {
    if (t == QAccessible::Value) SetValue(text);
}

QRect CQtAccessibleControl::rect() const {
    CAccessibilityUI* model = Model();
    if (!model || !model->IsNode(m_pControl)) return {};
    const CDuiRect rc = model->Describe(m_pControl).rcScreen;
    // QRect takes a width and a height, not the far edges: left 10 and right 30 give a width of
    // 20.
    return {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
}

QAccessible::Role CQtAccessibleControl::role() const {
    CAccessibilityUI* model = Model();
    return model ? QtRole(model->RoleOf(m_pControl)) : QAccessible::NoRole;
}

QAccessible::State CQtAccessibleControl::state() const {
    QAccessible::State s;
    CAccessibilityUI* model = Model();
    if (!model || !model->IsNode(m_pControl)) {
        // A control that has gone is reported as invalid, with no other state set.
        s.invalid = true;
        return s;
    }
    const TAccDescription d = model->Describe(m_pControl);
    s.focused = (d.uStates & UIACC_FOCUSED) != 0;
    s.focusable = (d.uStates & UIACC_FOCUSABLE) != 0;
    s.disabled = (d.uStates & UIACC_DISABLED) != 0;
    s.invisible = (d.uStates & UIACC_INVISIBLE) != 0;
    s.offscreen = s.invisible;
    s.expandable = (d.uStates & UIACC_EXPANDABLE) != 0;
    s.hasPopup = s.expandable;
    s.expanded = (d.uStates & UIACC_EXPANDED) != 0;
    // Collapsed is tied to expandable; otherwise each plain button or label would be announced as
    // collapsed.
    s.collapsed = s.expandable && !s.expanded;
    s.selectable = d.role == UIAccRole::ListItem;
    s.selected = (d.uStates & UIACC_SELECTED) != 0;
    s.editable = d.role == UIAccRole::EditableText;
    // A disabled edit field is reported as read-only besides being disabled.
    s.readOnly = s.editable && s.disabled;
    return s;
}

// Which interfaces Qt gets depends on the role: a combo box has text that can be read but not
// edited, an edit field has both. Each cast names the exact base because the result is a bare void
// pointer: with several bases the address differs from one to the next, and the caller casts it
// straight back to the interface it asked for.
void* CQtAccessibleControl::interface_cast(QAccessible::InterfaceType type) {
    CAccessibilityUI* model = Model();
    const UIAccRole r = model ? model->RoleOf(m_pControl) : UIAccRole::None;
    const bool hasValue = r == UIAccRole::EditableText || r == UIAccRole::ComboBox;
    switch (type) {
    case QAccessible::ActionInterface: return static_cast<QAccessibleActionInterface*>(this);
    case QAccessible::TextInterface: return hasValue ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    case QAccessible::EditableTextInterface:
        return r == UIAccRole::EditableText ? static_cast<QAccessibleEditableTextInterface*>(this) : nullptr;
    default: return nullptr;
    }
}

// Translates the model's action words into Qt's predefined names. An unknown or empty word means
// that the control offers no action.
QStringList CQtAccessibleControl::actionNames() const {
    CAccessibilityUI* model = Model();
    if (!model || !model->IsNode(m_pControl)) return {};
    const std::string action = model->Describe(m_pControl).sDefaultAction;
    if (action == "press") return {pressAction()};
    if (action == "open") return {showMenuAction()};
    return {};
}

void CQtAccessibleControl::doAction(const QString& actionName) {
    // This also turns away a control that has gone, since its list of actions is empty.
    if (!actionNames().contains(actionName) || !m_pWidget) return;
    QPointer<CQtHostWidget> widget = m_pWidget;
    CControlUI* control = m_pControl;
    // The action runs from the event loop after this call has returned, so it may destroy the
    // control or open another window without doing so inside Qt's call. The lambda leaves out
    // this, which may be deleted by then, and Qt drops the timer when the widget, its context
    // object, is destroyed.
    QTimer::singleShot(0, widget.data(), [widget, control] {
        // The control may have gone meanwhile: the model tells before it is touched.
        if (widget && widget->Host()) widget->Host()->Manager().GetAccessibility().DoDefaultAction(control);
    });
}

QStringList CQtAccessibleControl::keyBindingsForAction(const QString&) const { return {}; }

QString CQtAccessibleControl::Value() const { return text(QAccessible::Value); }

void CQtAccessibleControl::SetValue(const QString& text) {
    if (CAccessibilityUI* model = Model()) model->SetValue(m_pControl, ToStdString(text));
}

// Reports an empty selection at the start, whatever index is asked for.
void CQtAccessibleControl::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString CQtAccessibleControl::text(int startOffset, int endOffset) const {
    const QString value = Value();
    // A negative or too large end means the end of the text: for "hello", (1, -1) gives "ello".
    // The end is settled first so that the start is checked against a real position; (9, 20)
    // becomes (9, 5) and gives an empty string.
    if (endOffset < 0 || endOffset > value.size()) endOffset = static_cast<int>(value.size());
    if (startOffset < 0 || startOffset > endOffset) return {};
    return value.mid(startOffset, endOffset - startOffset);
}

int CQtAccessibleControl::characterCount() const { return static_cast<int>(Value().size()); }

// Answers with an empty range at the offset and no attributes.
QString CQtAccessibleControl::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

// Deleting is replacing a range with nothing, and inserting is replacing an empty range, so the
// clamping below serves all three edits.
void CQtAccessibleControl::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, {}); }

void CQtAccessibleControl::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void CQtAccessibleControl::replaceText(int startOffset, int endOffset, const QString& text) {
    QString value = Value();
    // The start is clamped first because it is the lower bound for the end, and std::clamp needs
    // its bounds in order. On "hello", (1, 3, "a") gives "halo", while (4, 2, "x") turns into an
    // insertion at 4 and gives "hellxo".
    startOffset = std::clamp(startOffset, 0, static_cast<int>(value.size()));
    endOffset = std::clamp(endOffset, startOffset, static_cast<int>(value.size()));
    value.replace(startOffset, endOffset - startOffset, text);
    // The model takes only whole values, so the complete edited text is written back and not just
    // the changed range.
    SetValue(value);
}
