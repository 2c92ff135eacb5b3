#include "kit/qt/QtWindowHost.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "kit/UIControls.h"
#include "kit/WindowImplBase.h"
#include "kit/qt/QtAccessibleWindow.h"
#include "kit/qt/QtHostInternal.h"
#include "kit/qt/QtLineEdit.h"
#include "kit/qt/QtPlatformImpl.h"
#include "kit/qt/QtRenderer.h"

namespace {

constexpr int kDropDownRows = 8;
constexpr int kDefaultItemHeight = 20;

CDuiPoint ToPoint(const QPointF& p) { return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))}; }

}  // namespace

QRegion BuildRoundRegion(int width, int height, int cx, int cy) {
    if (width <= 0 || height <= 0) return {};
    if (cx <= 1 || cy <= 1) return QRegion(0, 0, width, height);
    cx = std::min(cx, width);
    cy = std::min(cy, height);
    // A pixel stays when its centre lies in the ellipse through the centres of the corner
    // box's edge pixels; for 5 x 5 that takes two pixels off the first row and one off the
    // second, as the native rounded region does.
    const double ox = cx / 2.0, oy = cy / 2.0;
    const double rx = ox - 0.5, ry = oy - 0.5;
    const int band = cy / 2;
    QRegion region(0, band, width, height - 2 * band);
    for (int y = 0; y < band; ++y) {
        const double dy = (y + 0.5 - oy) / ry;
        int inset = cx / 2;
        for (int x = 0; x < cx / 2; ++x) {
            const double dx = (x + 0.5 - ox) / rx;
            if (dx * dx + dy * dy <= 1.0 + 1e-9) {
                inset = x;
                break;
            }
        }
        if (width - 2 * inset <= 0) continue;
        region += QRect(inset, y, width - 2 * inset, 1);
        region += QRect(inset, height - 1 - y, width - 2 * inset, 1);
    }
    return region;
}

// ---------------------------------------------------------------------------------------------
// The host

QWidget* HostWidgetOf(WindowImplBase* window) {
    if (!window) return nullptr;
    auto* host = dynamic_cast<CQtWindowHost*>(window->GetHost());
    if (!host || host->IsDestroyed()) return nullptr;
    return host->Widget();
}

CQtWindowHost::CQtWindowHost(CQtPlatform& platform, WindowImplBase* window, WindowImplBase* owner)
    : m_platform(platform), m_pWindow(window), m_pOwner(owner) {
    // Owned by this host: deleted in TearDown (deferred when inside its own handler).
    m_pWidget = new CQtHostWidget(this, owner != nullptr);
}

CQtWindowHost::~CQtWindowHost() { TearDown(); }

CPaintManagerUI& CQtWindowHost::Manager() { return m_pWindow->GetManager(); }

void CQtWindowHost::TearDown() {
    m_pEditWatch.reset();
    m_pEdit = nullptr;
    m_pDropWatch.reset();
    if (m_pLineEdit) static_cast<CQtLineEdit*>(m_pLineEdit.data())->Detach();
    if (m_pDropDown) {
        m_pDropDown->Detach();
        m_pDropDown->hide();
    }
    if (m_pWidget) {
        m_pWidget->Detach();
        m_pWidget->hide();
        if (*m_pDepth > 0) m_pWidget->deleteLater();
        else delete m_pWidget.data();
    }
}

void CQtWindowHost::Invalidate(const CDuiRect& rc) {
    if (m_bPainting || m_bDestroyed || !m_pWidget || rc.IsEmpty()) return;
    m_pWidget->update(ToQRect(rc));
}

void CQtWindowHost::SetTitle(const std::string& title) {
    if (m_pWidget) m_pWidget->setWindowTitle(ToQString(title));
}

void CQtWindowHost::SetIcon(int resourceId) {
    if (!m_pWidget) return;
    // The paint manager's copy: the skin draws the same image, decoded once for both.
    const std::shared_ptr<IUIImage> image = Manager().GetImage(resourceId, 0);
    if (const auto* qtImage = dynamic_cast<const CQtImage*>(image.get()))
        m_pWidget->setWindowIcon(QIcon(QPixmap::fromImage(qtImage->Image())));
}

void CQtWindowHost::Resize(int cx, int cy) {
    if (!m_pWidget || cx <= 0 || cy <= 0) return;
    // A fixed size: the user cannot resize, and window managers offer no maximize.
    m_pWidget->setFixedSize(cx, cy);
    UpdateShape();
}

void CQtWindowHost::SetRoundCorner(int cx, int cy) {
    m_cxRound = cx;
    m_cyRound = cy;
    UpdateShape();
}

void CQtWindowHost::UpdateShape() {
    if (!m_pWidget) return;
    const QSize size = m_pWidget->size();
    if (m_cxRound > 1 && m_cyRound > 1) {
        m_shape = BuildRoundRegion(size.width(), size.height(), m_cxRound, m_cyRound);
        // The offscreen platform has no shapes (and says so on every call).
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) m_pWidget->setMask(m_shape);
    } else {
        m_shape = QRegion(0, 0, size.width(), size.height());
        m_pWidget->clearMask();
    }
}

void CQtWindowHost::OnResized() {
    UpdateShape();
    if (m_bDestroyed) return;
    const QSize size = m_pWidget->size();
    Manager().SetClientSize(size.width(), size.height());
}

void CQtWindowHost::CenterWindow() {
    if (!m_pWidget) return;
    const QSize size = m_pWidget->size();
    QWidget* owner = HostWidgetOf(m_pOwner);
    QRect around;
    QScreen* screen = nullptr;
    if (owner) {
        around = owner->frameGeometry();
        screen = QGuiApplication::screenAt(around.center());
        if (!screen) screen = owner->screen();
    } else {
        screen = QGuiApplication::screenAt(m_pWidget->frameGeometry().center());
        if (!screen) screen = m_pWidget->screen();
    }
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    if (!owner) around = area;
    // Centre (the rectangles' own integer middle), then keep inside the work area: crossing
    // the right or bottom edge moves back, crossing the left or top edge wins over that.
    int x = (around.left() + around.right() + 1) / 2 - size.width() / 2;
    int y = (around.top() + around.bottom() + 1) / 2 - size.height() / 2;
    if (x + size.width() > area.right() + 1) x = area.right() + 1 - size.width();
    if (y + size.height() > area.bottom() + 1) y = area.bottom() + 1 - size.height();
    if (x < area.left()) x = area.left();
    if (y < area.top()) y = area.top();
    m_pWidget->move(x, y);
}

void CQtWindowHost::Show(bool show) {
    if (!m_pWidget || m_bDestroyed) return;
    // Not the owner's child widget (a disabled owner would disable it too, and take it along
    // when it goes): its window is the owner's transient, as an owned window on Windows. Set
    // when it is shown, so that no native window is made for a window never shown.
    if (show)
        if (QWidget* ownerWidget = HostWidgetOf(m_pOwner)) {
            ownerWidget->winId();
            m_pWidget->winId();
            if (QWindow* w = m_pWidget->windowHandle()) w->setTransientParent(ownerWidget->windowHandle());
        }
    m_pWidget->setVisible(show);
    // A dialog comes above its owner with the focus, whichever way its command came.
    if (show && m_pOwner) Activate();
}

bool CQtWindowHost::IsVisible() const { return m_pWidget && !m_bDestroyed && m_pWidget->isVisible(); }

void CQtWindowHost::Minimize() {
    if (m_pWidget && !m_bDestroyed) m_pWidget->showMinimized();
}

void CQtWindowHost::SetEnabled(bool enabled) {
    if (!m_pWidget || m_bDestroyed) return;
    if (!enabled && m_pDropDown) m_pDropDown->close();
    m_pWidget->setEnabled(enabled);
}

bool CQtWindowHost::IsEnabled() const { return m_pWidget && !m_bDestroyed && m_pWidget->isEnabled(); }

void CQtWindowHost::Activate() {
    if (!m_pWidget || m_bDestroyed) return;
    m_pWidget->raise();
    m_pWidget->activateWindow();
}

bool CQtWindowHost::IsOwnWindow(QWidget* w) const {
    if (!w || !m_pWidget) return false;
    return w == m_pWidget || (m_pDropDown && w == m_pDropDown) || m_pWidget->isAncestorOf(w) ||
           w->parentWidget() == m_pWidget;
}

bool CQtWindowHost::IsActive() const {
    if (!m_pWidget || m_bDestroyed) return false;
    return m_pWidget->isActiveWindow() || IsOwnWindow(QApplication::activePopupWidget());
}

void CQtWindowHost::OnActivationChange() {
    if (m_bDestroyed || !m_pWidget) return;
    if (IsActive()) {
        CheckActivation();
        return;
    }
    // A deactivation is looked at once the window system's events of this round are through:
    // opening or closing our own drop-down list can deactivate the window for a moment.
    CQtHostWidget* widget = m_pWidget.data();
    QMetaObject::invokeMethod(
        widget,
        [widget] {
            if (CQtWindowHost* host = widget->Host()) host->CheckActivation();
        },
        Qt::QueuedConnection);
}

void CQtWindowHost::NotifyAccessibility(const TAccEvent& event) {
    if (!m_bDestroyed && m_pWidget) NotifyQtAccessibility(m_pWidget, event);
}

void CQtWindowHost::CheckActivation() {
    if (m_bDestroyed) return;
    // Our own drop-down list (or the line edit's menu) taking the input is no loss of focus.
    const bool active = IsActive() || (m_pDropDown && m_pDropDown->isVisible());
    if (active == m_bActive) return;
    m_bActive = active;
    m_pWindow->OnHostActivate(active);
    // Qt hid the focus's tooltip with the window's deactivation.
    if (active && !m_bDestroyed && !m_sFocusToolTip.isEmpty()) RestoreFocusToolTip();
}

CDuiRect CQtWindowHost::GetWindowRect() const {
    if (!m_pWidget) return {};
    const QRect g = m_pWidget->geometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CQtWindowHost::MoveTo(int x, int y) {
    if (m_pWidget && !m_bDestroyed) m_pWidget->move(x, y);
}

void CQtWindowHost::Destroy() {
    if (m_bDestroyed) return;
    m_bDestroyed = true;
    TearDown();
    // A modal loop waiting for this window looks again.
    m_platform.WakeLoops();
}

// ---------------------------------------------------------------------------------------------
// Painting and input

void CQtWindowHost::OnPaint(QPainter& painter, const QRect& rc) {
    if (m_bDestroyed) return;
    CPaintManagerUI& pm = Manager();
    m_bPainting = true;
    // Every layout change invalidates the whole window, so this paint covers what moved.
    if (pm.IsUpdateNeeded()) pm.UpdateLayout();
    CQtRenderer renderer(painter);
    pm.Paint(renderer, {rc.left(), rc.top(), rc.left() + rc.width(), rc.top() + rc.height()});
    m_bPainting = false;
}

void CQtWindowHost::OnMousePress(QMouseEvent* e, bool doubleClick) {
    if (m_bDestroyed || e->button() != Qt::LeftButton) return;
    m_bLeftDown = true;
    const CDuiPoint pt = ToPoint(e->position());
    CPaintManagerUI& pm = Manager();
    if (pm.IsCaptionPoint(pt)) {
        // The caption only drags; a double click there does nothing (no maximize).
        if (doubleClick) return;
        QWindow* handle = m_pWidget->windowHandle();
        if (handle && handle->startSystemMove()) return;
        m_bDragging = true;
        m_ptDragStart = e->globalPosition().toPoint();
        m_ptWindowStart = m_pWidget->pos();
        return;
    }
    // The edit's text must be back in the kit before anything of this press happens there
    // (its "killfocus" handler reads it).
    if (m_pEdit && !m_pEdit->GetPos().Contains(pt)) FinishEdit();
    if (m_bDestroyed) return;
    pm.OnMouseDown(pt);
}

void CQtWindowHost::OnPressMove(QMouseEvent* e) {
    if (m_bDestroyed || e->button() != Qt::LeftButton) return;
    const CDuiPoint pt = ToPoint(e->position());
    if (Manager().IsCaptionPoint(pt)) return;  // the caption's press drags, the kit never saw it
    // A press takes the mouse capture, and a change of capture brings a mouse move at the
    // pointer on Windows: the window's hook learns of the press point without the user
    // moving (a header press opens its drop-down from there).
    m_pWindow->OnHostMouseMove(pt);
}

void CQtWindowHost::OnMouseMove(QMouseEvent* e) {
    if (m_bDestroyed) return;
    if (m_bDragging) {
        if (e->buttons() & Qt::LeftButton) {
            m_pWidget->move(m_ptWindowStart + e->globalPosition().toPoint() - m_ptDragStart);
            return;
        }
        m_bDragging = false;
    }
    // The window's hook passes the move on to the manager itself.
    m_pWindow->OnHostMouseMove(ToPoint(e->position()));
}

void CQtWindowHost::OnMouseRelease(QMouseEvent* e) {
    if (m_bDestroyed || e->button() != Qt::LeftButton) return;
    m_bLeftDown = false;
    if (m_bDragging) {
        m_bDragging = false;
        return;
    }
    Manager().OnMouseUp(ToPoint(e->position()));
}

void CQtWindowHost::OnMouseLeave() {
    if (m_bDestroyed || m_bDragging) return;
    Manager().OnMouseLeave();
}

void CQtWindowHost::OnKey(int key, bool shift, bool alt) {
    if (m_bDestroyed) return;
    m_pWindow->OnHostKeyDown(key, shift, alt);
}

void CQtWindowHost::OnSystemClose() {
    if (m_bDestroyed) return;
    m_pWindow->OnHostClose();
}

void CQtWindowHost::OnToolTip(QPoint pt, QPoint global) {
    if (m_bDestroyed) return;
    const std::string tip = Manager().GetToolTipAt({pt.x(), pt.y()});
    if (tip.empty()) RestoreFocusToolTip();
    else QToolTip::showText(global, ToQString(tip), m_pWidget);
}

void CQtWindowHost::ShowFocusToolTip(const std::string& text, const CDuiRect& rc) {
    const QString old = std::exchange(m_sFocusToolTip, ToQString(text));
    m_rcFocusToolTip = rc;
    if (!m_sFocusToolTip.isEmpty()) {
        RestoreFocusToolTip();
        return;
    }
    // The focus's old tooltip goes; a tooltip of the mouse's stays.
    if (!old.isEmpty() && QToolTip::isVisible() && QToolTip::text() == old) QToolTip::hideText();
}

void CQtWindowHost::RestoreFocusToolTip() {
    if (m_bDestroyed || !m_pWidget) return;
    if (m_sFocusToolTip.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // At the control's lower left corner (Qt adds a cursor's height, as under the mouse), for
    // as long as the focus stays: Qt's own time limit would end it after some seconds.
    const QPoint at = m_pWidget->mapToGlobal(QPoint(m_rcFocusToolTip.left, m_rcFocusToolTip.bottom));
    QToolTip::showText(at, m_sFocusToolTip, m_pWidget, QRect(), std::numeric_limits<int>::max());
}

// ---------------------------------------------------------------------------------------------
// The line edit over an edit

void CQtWindowHost::BeginEdit(CEditUI* edit) {
    if (!edit || m_bDestroyed || !m_pWidget) return;
    if (edit == m_pEdit && m_pEditWatch && m_pEditWatch->Get() && m_pLineEdit && m_pLineEdit->isVisible()) return;
    if (m_pEdit) CommitEdit();
    if (!m_pLineEdit) {
        // A child of the host widget, which deletes it.
        auto* line = new CQtLineEdit(this, m_pWidget);
        line->setFrame(false);
        line->setTextMargins(0, 0, 0, 0);
        line->setContentsMargins(0, 0, 0, 0);
        line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_pLineEdit = line;
    }
    m_pEdit = edit;
    m_pEditWatch = std::make_unique<CPaintManagerUI::CControlWatch>(Manager(), edit);

    CPaintManagerUI& pm = Manager();
    const CDuiRect& pos = edit->GetPos();
    const CDuiRect& pad = edit->GetTextPadding();
    const int top = pos.top + std::max(pad.top, 1);
    const int bottom = pos.bottom - std::max(pad.bottom, 1);
    m_pLineEdit->setGeometry(pos.left + pad.left, top, std::max(1, pos.GetWidth() - pad.left - pad.right),
                             std::max(1, bottom - top));
    m_pLineEdit->setFont(MakeUIFont(pm.GetFont(edit->GetFont())));
    QPalette pal = m_pLineEdit->palette();
    const UIColor text = edit->GetTextColor() ? edit->GetTextColor() : pm.GetDefaultFontColor();
    pal.setColor(QPalette::Text, ToQColor(text));
    pal.setColor(QPalette::Base, ToQColor(edit->GetBkColor() ? (edit->GetBkColor() | 0xFF000000u) : 0xFFFFFFFFu));
    m_pLineEdit->setPalette(pal);
    // The limit stops typing; a longer text the program set stays whole (Qt would cut it).
    const QString current = ToQString(edit->GetText());
    m_pLineEdit->setMaxLength(edit->GetMaxChar() > 0 ? std::max<int>(edit->GetMaxChar(), current.size()) : 32767);
    m_pLineEdit->setText(current);
    m_pLineEdit->selectAll();
    // A screen reader follows the typing in the line edit: it goes by the edit's name.
    m_pLineEdit->setAccessibleName(ToQString(pm.GetAccessibility().Describe(edit).sName));
    const bool handedOver = m_pLineEdit->isVisible() && m_pLineEdit->hasFocus();
    m_pLineEdit->show();
    m_pLineEdit->raise();
    m_pLineEdit->setFocus(Qt::OtherFocusReason);
    // Qt tells no focus change to a widget that had the focus already.
    if (handedOver) {
        QAccessibleEvent e(m_pLineEdit.data(), QAccessible::Focus);
        QAccessible::updateAccessibility(&e);
    }
}

void CQtWindowHost::EndEdit() { CommitEdit(); }

void CQtWindowHost::CommitEdit() {
    if (!m_pEdit || m_bCommitting) return;
    m_bCommitting = true;
    CEditUI* edit = m_pEditWatch && m_pEditWatch->Get() ? m_pEdit : nullptr;
    m_pEdit = nullptr;
    m_pEditWatch.reset();
    QString text;
    if (m_pLineEdit) {
        text = m_pLineEdit->text();
        if (!m_bHandingOver) HideLineEdit();
    }
    if (edit) edit->SetText(ToStdString(text));
    m_bCommitting = false;
}

void CQtWindowHost::HideLineEdit() {
    if (!m_pLineEdit || !m_pLineEdit->isVisible()) return;
    const bool hadFocus = m_pLineEdit->hasFocus();
    m_pLineEdit->hide();
    if (hadFocus && m_pWidget) m_pWidget->setFocus(Qt::OtherFocusReason);
}

void CQtWindowHost::FinishEdit() {
    if (!m_pEdit) return;
    CPaintManagerUI& pm = Manager();
    if (pm.GetEditing() == m_pEdit) pm.EndEdit();  // calls EndEdit here
    CommitEdit();
}

void CQtWindowHost::OnEditKey(QKeyEvent* e, bool& handled) {
    handled = false;
    if (m_bDestroyed) return;
    if (IsAltF4(e)) {
        handled = true;
        FinishEdit();
        OnSystemClose();
        return;
    }
    bool shift = false;
    bool alt = false;
    const int key = KeyOf(e, shift, alt);
    if ((key == UIKEY_RETURN || key == UIKEY_ESCAPE) && !alt) {
        // Escape ends the typing, not the program: the text stays and the edit the focus.
        handled = true;
        FinishEdit();
    } else if (key == UIKEY_TAB || key == UIKEY_F10 || (alt && IsUIKeyChar(key))) {
        // Keys of the window rather than of the text: focus, the menus. The line edit keeps
        // the Qt focus meanwhile, so that when the key moves on to another edit a screen
        // reader goes from edit to edit and never hears the window's frame in between.
        handled = true;
        m_bHandingOver = true;
        FinishEdit();
        m_bHandingOver = false;
        OnKey(key, shift, alt);
        if (!m_pEdit) HideLineEdit();
    }
}

void CQtWindowHost::OnEditMenu() { m_platform.QtDesktop().LoadQtTranslation(); }

void CQtWindowHost::OnEditFocusOut(Qt::FocusReason reason) {
    if (m_bCommitting || !m_pEdit) return;
    // A menu of the line edit itself keeps the edit open.
    if (reason == Qt::PopupFocusReason) return;
    FinishEdit();
}

// ---------------------------------------------------------------------------------------------
// The drop-down list

CComboBoxUI* CQtWindowHost::DropDownCombo() const {
    return m_pDropWatch ? static_cast<CComboBoxUI*>(m_pDropWatch->Get()) : nullptr;
}

void CQtWindowHost::ShowDropDown(CComboBoxUI* combo) {
    if (!combo || m_bDestroyed || !m_pWidget) return;
    if (m_pDropDown) m_pDropDown->close();
    m_dropItems.clear();
    int itemHeight = 0;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CControlUI* entry = combo->GetItemAt(i);
        if (!entry || !entry->IsVisible()) continue;
        m_dropItems.push_back(i);
        itemHeight = std::max(itemHeight, entry->GetFixedHeight());
    }
    const int count = static_cast<int>(m_dropItems.size());
    if (count == 0) return;
    if (itemHeight <= 0) itemHeight = kDefaultItemHeight;
    const int rows = std::min(count, kDropDownRows);

    m_pDropWatch = std::make_unique<CPaintManagerUI::CControlWatch>(Manager(), combo);
    // The button that opened the list is still down: its release goes to the popup, and
    // the combo hears of it from there.
    m_bReleasePending = m_bLeftDown;
    // A child of the host widget (deleted with it at the latest).
    auto* popup = new CQtDropDown(this, m_pWidget);
    m_pDropDown = popup;
    popup->Setup(count, rows, itemHeight, DropDownSelectedRow());
    const CDuiRect& pos = combo->GetPos();
    const int height = rows * itemHeight + 2;
    QPoint at = m_pWidget->mapToGlobal(QPoint(pos.left, pos.bottom));
    if (QScreen* screen = m_pWidget->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.y() + height > area.bottom() + 1) at = m_pWidget->mapToGlobal(QPoint(pos.left, pos.top - height));
    }
    popup->setGeometry(at.x(), at.y(), std::max(1, pos.GetWidth()), height);
    popup->show();
    Manager().GetAccessibility().SetOpenDropDown(combo);
}

CControlUI* CQtWindowHost::DropDownEntry(int row) const {
    CComboBoxUI* combo = DropDownCombo();
    if (!combo || row < 0 || row >= static_cast<int>(m_dropItems.size())) return nullptr;
    return combo->GetItemAt(m_dropItems[static_cast<size_t>(row)]);
}

int CQtWindowHost::DropDownSelectedRow() const {
    CComboBoxUI* combo = DropDownCombo();
    if (!combo) return -1;
    auto it = std::find(m_dropItems.begin(), m_dropItems.end(), combo->GetCurSel());
    return it == m_dropItems.end() ? -1 : static_cast<int>(it - m_dropItems.begin());
}

int CQtWindowHost::DropDownRowForKey(int key, int row) const {
    CComboBoxUI* combo = DropDownCombo();
    if (!combo) return -1;
    const int from = row >= 0 && row < static_cast<int>(m_dropItems.size()) ? m_dropItems[static_cast<size_t>(row)] : -1;
    const int entry = combo->EntryForKey(key, from);
    auto it = std::find(m_dropItems.begin(), m_dropItems.end(), entry);
    return entry < 0 || it == m_dropItems.end() ? -1 : static_cast<int>(it - m_dropItems.begin());
}

void CQtWindowHost::OnDropDownRelease() {
    if (!m_bReleasePending || m_bDestroyed) return;
    m_bReleasePending = false;
    m_bLeftDown = false;
    CComboBoxUI* combo = DropDownCombo();
    if (!combo) return;
    const CDuiRect& pos = combo->GetPos();
    Manager().OnMouseUp({(pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2});
}

void CQtWindowHost::OnDropDownChoice(int row) {
    CComboBoxUI* combo = DropDownCombo();
    CControlUI* entry = DropDownEntry(row);
    const int index = entry ? m_dropItems[static_cast<size_t>(row)] : -1;
    // A disabled entry is no choice (selecting it would only clear the selection).
    const bool choosable = entry && entry->IsEnabled();
    if (m_pDropDown) m_pDropDown->close();
    // After the list is gone: the handler of "itemselect" may do anything.
    if (combo && choosable && !m_bDestroyed) combo->SelectItem(index);
}

void CQtWindowHost::OnDropDownClosed() {
    OnDropDownRelease();
    m_pDropWatch.reset();
    if (m_pDropDown) {
        m_pDropDown->Detach();
        m_pDropDown->deleteLater();
        m_pDropDown = nullptr;
    }
    if (m_bDestroyed || !m_pWidget) return;
    Manager().GetAccessibility().SetOpenDropDown(nullptr);
    m_pWidget->update();
    // The input comes back to the window that opened the list.
    if (m_bActive) m_pWidget->activateWindow();
}
