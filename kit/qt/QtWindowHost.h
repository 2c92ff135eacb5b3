// One kit window on a frameless top-level QWidget (CQtHostWidget): painting through the
// QPainter renderer, mouse and keys to the kit, the caption drag, the rounded shape, the line
// edit laid over an edit while it is edited (CQtLineEdit) and the drop-down list of a combo
// (CQtDropDown). Internal to kit/qt and its tests.
#pragma once

#include <QLineEdit>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <vector>

#include "kit/UIManager.h"
#include "kit/UIPlatform.h"
#include "kit/qt/QtDropDown.h"
#include "kit/qt/QtHostWidget.h"

class CQtPlatform;
class CQtWindowHost;
class CComboBoxUI;
class CEditUI;

// The window shape for a rounded corner ellipse of cx x cy, built from rectangles, row by row.
QRegion BuildRoundRegion(int width, int height, int cx, int cy);

// The widget of a kit window on this host; null without one (no window, another host's, or
// destroyed).
QWidget* HostWidgetOf(WindowImplBase* window);

class CQtWindowHost : public IWindowHost {
public:
    CQtWindowHost(CQtPlatform& platform, WindowImplBase* window, WindowImplBase* owner);
    ~CQtWindowHost() override;

    void Invalidate(const CDuiRect& rc) override;
    void SetTitle(const std::string& title) override;
    void SetIcon(int resourceId) override;
    void Resize(int cx, int cy) override;
    void SetRoundCorner(int cx, int cy) override;
    void CenterWindow() override;
    void Show(bool show) override;
    bool IsVisible() const override;
    void Minimize() override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    void Activate() override;
    bool IsActive() const override;
    CDuiRect GetWindowRect() const override;
    void MoveTo(int x, int y) override;
    void Destroy() override;
    bool IsDestroyed() const override { return m_bDestroyed; }
    void BeginEdit(CEditUI* edit) override;
    void EndEdit() override;
    void ShowDropDown(CComboBoxUI* combo) override;
    void ShowFocusToolTip(const std::string& text, const CDuiRect& rc) override;
    void NotifyAccessibility(const TAccEvent& event) override;

    // For tests and the platform.
    QWidget* Widget() const { return m_pWidget.data(); }
    QLineEdit* LineEdit() const { return m_pLineEdit.data(); }
    CQtDropDown* DropDown() const { return m_pDropDown.data(); }
    CEditUI* Editing() const { return m_pEdit; }
    const QRegion& Shape() const { return m_shape; }
    CComboBoxUI* DropDownCombo() const;

    // From the widgets.
    CPaintManagerUI& Manager();
    WindowImplBase* Window() const { return m_pWindow; }
    // A window with an owner is its dialog.
    bool HasOwner() const { return m_pOwner != nullptr; }
    // Nesting in the widgets' event handlers; shared, so that a handler that outlives the
    // host can still step out.
    std::shared_ptr<int> DepthCounter() const { return m_pDepth; }
    void OnPaint(QPainter& painter, const QRect& rc);
    void OnMousePress(QMouseEvent* e, bool doubleClick);
    // The move at the press point that follows a press into the kit.
    void OnPressMove(QMouseEvent* e);
    void OnMouseMove(QMouseEvent* e);
    void OnMouseRelease(QMouseEvent* e);
    void OnMouseLeave();
    void OnKey(int key, bool shift, bool alt);
    void OnSystemClose();
    void OnActivationChange();
    void CheckActivation();
    void OnToolTip(QPoint pt, QPoint global);
    void OnResized();
    // The line edit's keys and focus loss.
    void OnEditKey(QKeyEvent* e, bool& handled);
    void OnEditFocusOut(Qt::FocusReason reason);
    // Before the line edit's own menu shows: Qt's words in it come from Qt's translation.
    void OnEditMenu();
    // The drop-down list's rows: the combo's visible entries.
    CControlUI* DropDownEntry(int row) const;
    int DropDownSelectedRow() const;
    // The row that a list key of the kit's (UIKEY_HOME, a letter, ...) leads to from row, by
    // the list's own rules; -1 when it leads nowhere.
    int DropDownRowForKey(int key, int row) const;
    // A choice in the drop-down list (a row), a release in it, its end.
    void OnDropDownChoice(int row);
    void OnDropDownRelease();
    void OnDropDownClosed();

private:
    void TearDown();
    // Writes the line edit's text back into the edit and hides the line edit (unless a key
    // of the window is handing it over to the next edit).
    void CommitEdit();
    // Hides the line edit; the host widget takes the Qt focus it had.
    void HideLineEdit();
    // Ends editing through the manager, so that its state follows; the manager calls EndEdit.
    void FinishEdit();
    void UpdateShape();
    bool IsOwnWindow(QWidget* w) const;
    // Shows the focus's tooltip again (Qt hides tooltips on a press, a deactivation, a
    // tooltip of the mouse's), or hides it when there is none.
    void RestoreFocusToolTip();

    CQtPlatform& m_platform;
    WindowImplBase* m_pWindow;
    WindowImplBase* m_pOwner;
    QPointer<CQtHostWidget> m_pWidget;
    QPointer<QLineEdit> m_pLineEdit;
    QPointer<CQtDropDown> m_pDropDown;
    CEditUI* m_pEdit = nullptr;
    std::unique_ptr<CPaintManagerUI::CControlWatch> m_pEditWatch;
    std::unique_ptr<CPaintManagerUI::CControlWatch> m_pDropWatch;
    std::vector<int> m_dropItems;  // child index of each row
    bool m_bReleasePending = false;
    bool m_bLeftDown = false;  // the left button went down in this window and is still down
    QRegion m_shape;
    QString m_sFocusToolTip;
    CDuiRect m_rcFocusToolTip;
    int m_cxRound = 0;
    int m_cyRound = 0;
    bool m_bDestroyed = false;
    bool m_bPainting = false;
    bool m_bActive = false;
    bool m_bCommitting = false;
    bool m_bHandingOver = false;  // a window's key runs with the line edit kept for the next edit
    std::shared_ptr<int> m_pDepth = std::make_shared<int>(0);
    // Dragging by the caption without a window manager.
    bool m_bDragging = false;
    QPoint m_ptDragStart;
    QPoint m_ptWindowStart;
};
