/*
 * Joins two kinds of children under one accessible window: the kit's controls, which are no
 * widgets, and the visible native widgets laid over them. The kit's nodes come first in the index
 * order and the native ones follow, and counting, indexing and searching all go by that order.
 * Interfaces for controls are made on demand by ControlInterface, which keeps Qt's ids for them in
 * m_ids. Events run the other way: NotifyQtAccessibility looks up the interface of the control
 * concerned and sends the matching Qt event for it.
 */
#include "kit/qt/QtAccessibleWindow.h"

#include "kit/UIAccessibility.h"
#include "kit/UIControls.h"
#include "kit/WindowImplBase.h"
#include "kit/qt/QtAccessibleControl.h"
#include "kit/qt/QtHostWidget.h"
#include "kit/qt/QtWindowHost.h"

namespace {

// Qt offers its factories objects of many kinds; null for anything but a host widget leaves the
// object to the other factories.
QAccessibleInterface* CreateInterface(const QString&, QObject* object) {
    auto* widget = dynamic_cast<CQtHostWidget*>(object);
    return widget ? new CQtAccessibleWindow(widget) : nullptr;
}

// The Qt states of the kit's state bits.
QAccessible::State QtStates(unsigned bits) {
    // For a state change event the bits say which states changed, not which are on: a set focused
    // means that the focus state is different now, gained or lost.
    QAccessible::State s;
    s.focused = (bits & UIACC_FOCUSED) != 0;
    s.focusable = (bits & UIACC_FOCUSABLE) != 0;
    s.disabled = (bits & UIACC_DISABLED) != 0;
    s.invisible = (bits & UIACC_INVISIBLE) != 0;
    s.offscreen = s.invisible;
    s.expandable = (bits & UIACC_EXPANDABLE) != 0;
    s.expanded = (bits & UIACC_EXPANDED) != 0;
    s.selected = (bits & UIACC_SELECTED) != 0;
    // Opening or closing a list changes both.
    s.collapsed = s.expanded;
    return s;
}

}  // namespace

CQtAccessibleWindow::CQtAccessibleWindow(CQtHostWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {
    // Someone reads the tree now: from here on its changes are sent.
    if (CQtWindowHost* host = widget->Host()) host->Manager().GetAccessibility().Tracker().StartListening();
}

CQtHostWidget* CQtAccessibleWindow::HostWidget() const { return static_cast<CQtHostWidget*>(widget()); }

QAccessible::Role CQtAccessibleWindow::role() const {
    CQtWindowHost* host = HostWidget()->Host();
    return host && host->HasOwner() ? QAccessible::Dialog : QAccessible::Window;
}

// The list is fetched anew at each call, so an index holds only until the kit's tree changes.
// Without a host the window has no kit nodes.
std::vector<CControlUI*> CQtAccessibleWindow::Nodes() const {
    CQtWindowHost* host = HostWidget()->Host();
    if (!host) return {};
    return host->Manager().GetAccessibility().Children(nullptr);
}

std::vector<QAccessibleInterface*> CQtAccessibleWindow::NativeChildren() const {
    // Only those on show: the line edit while it edits; the hidden one is no control.
    std::vector<QAccessibleInterface*> children;
    // The base class's versions are named outright because this class's childCount and child call
    // NativeChildren themselves; the overrides here would recurse without end.
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
        QAccessibleInterface* c = QAccessibleWidget::child(i);
        if (c && !c->state().invisible) children.push_back(c);
    }
    return children;
}

int CQtAccessibleWindow::childCount() const {
    return static_cast<int>(Nodes().size() + NativeChildren().size());
}

// With three nodes and an open line edit, index 2 is the last node, index 3 is native[0] and index
// 4 gives null.
QAccessibleInterface* CQtAccessibleWindow::child(int index) const {
    const std::vector<CControlUI*> nodes = Nodes();
    const int n = static_cast<int>(nodes.size());
    if (index < 0) return nullptr;
    if (index < n) return ControlInterface(nodes[static_cast<size_t>(index)]);
    const std::vector<QAccessibleInterface*> native = NativeChildren();
    return index - n < static_cast<int>(native.size()) ? native[static_cast<size_t>(index - n)] : nullptr;
}

// The inverse of child, over the same order. A control is matched by the kit control it stands
// for, a native child by its interface pointer; -1 means that it is not a child of this window.
int CQtAccessibleWindow::indexOfChild(const QAccessibleInterface* child) const {
    const std::vector<CControlUI*> nodes = Nodes();
    if (const auto* control = dynamic_cast<const CQtAccessibleControl*>(child)) {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i] == control->Control()) return static_cast<int>(i);
        return -1;
    }
    const std::vector<QAccessibleInterface*> native = NativeChildren();
    for (size_t i = 0; i < native.size(); ++i)
        if (native[i] == child) return static_cast<int>(nodes.size() + i);
    return -1;
}

QAccessibleInterface* CQtAccessibleWindow::childAt(int x, int y) const {
    // Native children (the open line edit) lie over the kit's controls.
    for (QAccessibleInterface* native : NativeChildren())
        if (native->rect().contains(x, y)) return native;
    // The first node in the kit's order that holds the point wins.
    for (CControlUI* node : Nodes()) {
        QAccessibleInterface* iface = ControlInterface(node);
        if (iface && !iface->state().invisible && iface->rect().contains(x, y)) return iface;
    }
    return nullptr;
}

// The base class answers with this window's own interface when the host widget itself has the
// focus. Comparing the object with widget() sifts that answer out, so that the kit's focused node
// is named instead; the window is the answer only when there is no such node.
QAccessibleInterface* CQtAccessibleWindow::focusChild() const {
    // The line edit, while it edits, has the focus itself.
    if (QAccessibleInterface* native = QAccessibleWidget::focusChild(); native && native->object() != widget())
        return native;
    CQtWindowHost* host = HostWidget()->Host();
    if (QAccessibleInterface* iface = host ? ControlInterface(host->Manager().GetAccessibility().FocusNode()) : nullptr)
        return iface;
    return QAccessibleWidget::focusChild();
}

// IsNode is asked before the map, so that a control that has left the tree gives null even while
// its id is still in m_ids. An id that Qt no longer knows is dropped and a new interface made in
// its place.
QAccessibleInterface* CQtAccessibleWindow::ControlInterface(CControlUI* control) const {
    CQtWindowHost* host = HostWidget()->Host();
    if (!host || !control || !host->Manager().GetAccessibility().IsNode(control)) return nullptr;
    auto it = m_ids.find(control);
    if (it != m_ids.end()) {
        if (QAccessibleInterface* iface = QAccessible::accessibleInterface(it->second)) return iface;
        m_ids.erase(it);
    }
    // Qt's cache owns the interface; it stays valid only while the control is a node.
    auto* iface = new CQtAccessibleControl(HostWidget(), control);
    m_ids[control] = QAccessible::registerAccessibleInterface(iface);
    return iface;
}

void InstallQtAccessibility() {
    // The static's initialiser runs once however often this is called, so the factory is not
    // registered twice.
    static const bool installed = [] {
        QAccessible::installFactory(CreateInterface);
        return true;
    }();
    (void)installed;
}

void NotifyQtAccessibility(CQtHostWidget* widget, const TAccEvent& event) {
    if (!widget) return;
    // The query makes the window's interface if there is none yet, and its constructor starts the
    // tracker.
    auto* window = dynamic_cast<CQtAccessibleWindow*>(QAccessible::queryAccessibleInterface(widget));
    QAccessibleInterface* iface = window ? window->ControlInterface(event.pControl) : nullptr;
    if (!iface) return;
    // An edit that is being edited has its focus told by the line edit over it, which a
    // reader then follows while the user types.
    CQtWindowHost* host = widget->Host();
    if (event.type == UIAccEventType::Focus && host && static_cast<CControlUI*>(host->Editing()) == event.pControl && host->LineEdit() &&
        host->LineEdit()->hasFocus())
        return;
    switch (event.type) {
    case UIAccEventType::Focus: {
        QAccessibleEvent e(iface, QAccessible::Focus);
        QAccessible::updateAccessibility(&e);
        break;
    }
    case UIAccEventType::NameChange: {
        QAccessibleEvent e(iface, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&e);
        break;
    }
    case UIAccEventType::ValueChange: {
        // The event carries no value, so the present one is read through the interface; the role
        // then picks the kind of event.
        const QString value = iface->text(QAccessible::Value);
        if (iface->role() == QAccessible::EditableText) {
            QAccessibleTextUpdateEvent e(iface, 0, QString(), value);
            QAccessible::updateAccessibility(&e);
        } else {
            QAccessibleValueChangeEvent e(iface, value);
            QAccessible::updateAccessibility(&e);
        }
        break;
    }
    case UIAccEventType::StateChange: {
        QAccessibleStateChangeEvent e(iface, QtStates(event.uChangedStates));
        QAccessible::updateAccessibility(&e);
        break;
    }
    }
}
