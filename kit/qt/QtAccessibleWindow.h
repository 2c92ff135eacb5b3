// A kit window as Qt's accessibility sees it: the host widget, whose children are the kit's
// nodes (CQtAccessibleControl) and then the widget's own native children (the line edit laid
// over an edit). Created by the factory that InstallQtAccessibility registers; the first one
// starts the window's tracker, whose events NotifyQtAccessibility passes on. Internal to
// kit/qt.
#pragma once

#include <QAccessibleWidget>

#include <map>
#include <vector>

#include "kit/UIAccessibleTypes.h"

class CControlUI;
class CQtHostWidget;

class CQtAccessibleWindow : public QAccessibleWidget {
public:
    explicit CQtAccessibleWindow(CQtHostWidget* widget);

    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // The interface of a kit control, made once and kept in Qt's cache; null when the
    // control is no node of this window.
    QAccessibleInterface* ControlInterface(CControlUI* control) const;

private:
    std::vector<CControlUI*> Nodes() const;
    std::vector<QAccessibleInterface*> NativeChildren() const;
    CQtHostWidget* HostWidget() const;

    mutable std::map<const CControlUI*, QAccessible::Id> m_ids;
};

// Registers the factory that gives kit windows their interface (once per process).
void InstallQtAccessibility();
// Passes one of the kit's events to the system's assistive technology.
void NotifyQtAccessibility(CQtHostWidget* widget, const TAccEvent& event);
