/*
 * Shows a combo's entries in a popup with a scrollbar of its own. The host calls Setup; painting
 * then fetches the entries from the host by index, starting at m_nTop, while mouse and keys move
 * m_nTop and the highlight m_nHot. A release over a row or the Enter key hands the index to the
 * host, which acts on the choice, and hiding the popup tells the host that the list is closed.
 * Painting and hit testing share the same rectangle helpers, so a change to the geometry belongs
 * there.
 */
#include "kit/qt/QtDropDown.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "kit/UIControls.h"
#include "kit/qt/QtHostInternal.h"
#include "kit/qt/QtRenderer.h"

namespace {

constexpr UIColor kListBack = 0xFFFFFFFF;
constexpr UIColor kListBorder = 0xFF768D9B;
constexpr UIColor kListHot = 0xFFB9DDF6;
constexpr UIColor kListSelected = 0xFFE2F0FA;

// Draws kit image strings into given rectangles (the drop-down's scrollbar), with the
// window's image cache. Lives only during one paint.
class CKitImageBrush : public CControlUI {
public:
    explicit CKitImageBrush(CPaintManagerUI& pm) { SetManager(&pm, nullptr); }
    // False means that nothing was drawn, and the caller then fills the rectangle with a plain
    // colour.
    bool Draw(IRenderer& r, const CDuiRect& rc, const std::string& image) {
        if (image.empty() || rc.IsEmpty()) return false;
        m_rcItem = rc;
        return DrawImage(r, image);
    }
};

// Collects an attribute list ("VScrollBar" defaults) into a map.
class CAttributeCollector : public CControlUI {
public:
    // Stores the attribute instead of applying it; a name given twice keeps its last value.
    void SetAttribute(const std::string& name, const std::string& value) override { values[name] = value; }
    std::map<std::string, std::string> values;
};

}  // namespace

CQtDropDown::CQtDropDown(CQtWindowHost* host, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), m_pHost(host) {
    // Moves must arrive with no button held, or the highlight would not follow the pointer.
    setMouseTracking(true);
    // The press that closes the popup is not sent on to the widget beneath, where a click on the
    // combo could open the list again.
    setAttribute(Qt::WA_NoMouseReplay);
}

// Count and rows must be set before ScrollTo, which takes its limit from them. A selection below
// the first page becomes the last visible row: with 30 entries, 8 rows and entry 12 selected, the
// top is 5 and rows 5 to 12 show. A selection of -1 leaves the list at the top with nothing
// highlighted.
void CQtDropDown::Setup(int count, int rows, int itemHeight, int selected) {
    m_nCount = count;
    m_nRows = rows;
    m_nItemHeight = itemHeight;
    m_bScroll = count > rows;
    m_nHot = selected;
    m_nTop = 0;
    if (selected >= rows) ScrollTo(selected - rows + 1);
}

// Callers may pass a top out of range, as paging and dragging do. With 30 entries and 8 rows the
// top stays within 0 to 22; a list that fits stays at 0.
void CQtDropDown::ScrollTo(int top) {
    const int maxTop = std::max(0, m_nCount - m_nRows);
    top = std::clamp(top, 0, maxTop);
    if (top == m_nTop) return;
    m_nTop = top;
    update();
}

int CQtDropDown::ScrollWidth() const {
    if (!m_bScroll) return 0;
    int w = 16;
    if (m_pHost) {
        CAttributeCollector attrs;
        attrs.ApplyAttributeList(m_pHost->Manager().GetDefaultAttributeList("VScrollBar"));
        // A missing width, or one that atoi reads as zero or less, leaves the default of 16.
        auto it = attrs.values.find("width");
        if (it != attrs.values.end() && std::atoi(it->second.c_str()) > 0) w = std::atoi(it->second.c_str());
    }
    return w;
}

// One pixel on each side is left for the frame that paintEvent draws.
QRect CQtDropDown::ListRect() const { return QRect(1, 1, width() - 2 - ScrollWidth(), height() - 2); }

QRect CQtDropDown::ScrollRect() const {
    const int w = ScrollWidth();
    return QRect(width() - 1 - w, 1, w, height() - 2);
}

// The end buttons are squares of the bar's width and the thumb moves between them. With 30
// entries, 8 rows and a bar of 16 by 160, the track is 128 and the thumb 128 * 8 / 30 = 34, so it
// has 94 pixels to move in. At top 11 of 22 it sits 47 below the upper button. An empty rectangle
// means that there is nothing to scroll or no room for a track.
QRect CQtDropDown::ThumbRect() const {
    const QRect sb = ScrollRect();
    const int button = sb.width();
    const int track = sb.height() - 2 * button;
    if (track <= 0 || m_nCount <= m_nRows) return {};
    const int thumb = std::max(10, track * m_nRows / m_nCount);
    const int range = m_nCount - m_nRows;
    const int y = sb.top() + button + (track - thumb) * m_nTop / range;
    return QRect(sb.left(), y, sb.width(), thumb);
}

int CQtDropDown::IndexAt(QPoint pt) const {
    const QRect list = ListRect();
    // The height test also guards the division below.
    if (!list.contains(pt) || m_nItemHeight <= 0) return -1;
    const int row = (pt.y() - list.top()) / m_nItemHeight;
    if (row >= m_nRows) return -1;
    const int index = m_nTop + row;
    return index < m_nCount ? index : -1;
}

CQtDropDown::Part CQtDropDown::PartAt(QPoint pt) const {
    if (!m_bScroll) return Part::None;
    const QRect sb = ScrollRect();
    if (!sb.contains(pt)) return Part::None;
    const int button = sb.width();
    if (pt.y() < sb.top() + button) return Part::Up;
    // QRect's bottom() is the last pixel inside, hence the + 1.
    if (pt.y() >= sb.bottom() + 1 - button) return Part::Down;
    const QRect thumb = ThumbRect();
    if (thumb.contains(pt)) return Part::Thumb;
    return pt.y() < thumb.top() ? Part::TrackAbove : Part::TrackBelow;
}

bool CQtDropDown::event(QEvent* e) {
    // The scope shares ownership of the counter, so the count down at the end works even if the
    // handler destroyed the host.
    CEventScope scope(m_pHost);
    return QWidget::event(e);
}

void CQtDropDown::paintEvent(QPaintEvent* e) {
    (void)e;
    if (!m_pHost) return;
    CPaintManagerUI& pm = m_pHost->Manager();
    QPainter painter(this);
    CQtRenderer r(painter);
    const CDuiRect all{0, 0, width(), height()};
    r.FillRect(all, kListBack);
    r.DrawBorder(all, 1, kListBorder);

    const int selected = m_pHost->DropDownSelectedRow();
    const QRect list = ListRect();
    // Kit rectangles end one past the last pixel while QRect's right() and bottom() lie inside, so
    // 1 is added wherever one becomes the other.
    r.PushClip({list.left(), list.top(), list.right() + 1, list.bottom() + 1});
    for (int row = 0; row < m_nRows; ++row) {
        const int index = m_nTop + row;
        CControlUI* entry = m_pHost->DropDownEntry(index);
        if (!entry) break;
        const CDuiRect rc{list.left(), list.top() + row * m_nItemHeight, list.right() + 1,
                          list.top() + (row + 1) * m_nItemHeight};
        // The highlight wins over the selection when both fall on one row.
        if (index == m_nHot) r.FillRect(rc, kListHot);
        else if (index == selected) r.FillRect(rc, kListSelected);
        // The entry paints itself as in the window, a little in from the frame.
        entry->SetPos({rc.left + 2, rc.top, rc.right, rc.bottom});
        entry->DoPaint(r, rc);
    }
    r.PopClip();

    if (!m_bScroll) return;
    CAttributeCollector attrs;
    attrs.ApplyAttributeList(pm.GetDefaultAttributeList("VScrollBar"));
    // Builds the attribute name from part and state: "button1" under the pointer asks for
    // "button1hotimage" and, if that is not set, for "button1normalimage". The background passes
    // Part::None, which is kept out of the state tests because it would otherwise match whenever
    // no part is hot or pushed.
    auto image = [&](const char* part, Part which) {
        const char* state = "normal";
        if (m_pushedPart == which && which != Part::None) state = "pushed";
        else if (m_hotPart == which && which != Part::None) state = "hot";
        auto it = attrs.values.find(std::string(part) + state + "image");
        if (it == attrs.values.end() && std::string(state) != "normal") it = attrs.values.find(std::string(part) + "normalimage");
        return it == attrs.values.end() ? std::string() : it->second;
    };
    CKitImageBrush brush(pm);
    const QRect sb = ScrollRect();
    const int button = sb.width();
    const CDuiRect rcBar{sb.left(), sb.top(), sb.right() + 1, sb.bottom() + 1};
    const CDuiRect rcUp{rcBar.left, rcBar.top, rcBar.right, rcBar.top + button};
    const CDuiRect rcDown{rcBar.left, rcBar.bottom - button, rcBar.right, rcBar.bottom};
    const QRect t = ThumbRect();
    const CDuiRect rcThumb{t.left(), t.top(), t.right() + 1, t.bottom() + 1};
    if (!brush.Draw(r, rcBar, image("bk", Part::None))) r.FillRect(rcBar, 0xFFF0F0F0);
    if (!brush.Draw(r, rcUp, image("button1", Part::Up))) r.FillRect(rcUp, 0xFFC8D6E0);
    if (!brush.Draw(r, rcDown, image("button2", Part::Down))) r.FillRect(rcDown, 0xFFC8D6E0);
    if (!rcThumb.IsEmpty()) {
        if (!brush.Draw(r, rcThumb, image("thumb", Part::Thumb))) r.FillRect(rcThumb, 0xFFA9BFCF);
        // The grip sits in a square of the bar's width at the thumb's middle.
        const int mid = (rcThumb.top + rcThumb.bottom) / 2;
        const CDuiRect rcRail{rcThumb.left, mid - button / 2, rcThumb.right, mid - button / 2 + button};
        // The grip's square can be taller than a short thumb; the clip keeps it inside.
        r.PushClip(rcThumb);
        brush.Draw(r, rcRail, image("rail", Part::Thumb));
        r.PopClip();
    }
}

void CQtDropDown::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint pt = e->position().toPoint();
    if (!rect().contains(pt)) {
        close();  // a press outside ends the list without a choice
        return;
    }
    // The part stays pushed until the release, which uses it to tell a scrollbar press from a
    // choice.
    m_pushedPart = PartAt(pt);
    switch (m_pushedPart) {
    case Part::Up: ScrollTo(m_nTop - 1); break;
    case Part::Down: ScrollTo(m_nTop + 1); break;
    case Part::TrackAbove: ScrollTo(m_nTop - m_nRows); break;
    case Part::TrackBelow: ScrollTo(m_nTop + m_nRows); break;
    // Remembers where the thumb was gripped, so that it does not jump to the pointer on the first
    // move.
    case Part::Thumb: m_nDragOffset = pt.y() - ThumbRect().top(); break;
    case Part::None: break;
    }
    update();
}

void CQtDropDown::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    if (m_pushedPart == Part::Thumb) {
        const QRect sb = ScrollRect();
        const int button = sb.width();
        const int track = sb.height() - 2 * button;
        const int thumb = ThumbRect().height();
        // A thumb that fills the track has nowhere to go, and the division below would be by zero.
        if (track > thumb) {
            const int y = pt.y() - m_nDragOffset - (sb.top() + button);
            const int range = m_nCount - m_nRows;
            // Turns ThumbRect's formula round, adding half the divisor to round to the nearest
            // row. With 94 pixels of travel and a range of 22, y = 47 gives (1034 + 47) / 94 = 11.
            // A pointer beyond either end is caught by ScrollTo's clamp.
            ScrollTo((y * range + (track - thumb) / 2) / (track - thumb));
        }
        return;
    }
    const int hot = IndexAt(pt);
    const Part part = PartAt(pt);
    // Off the rows the last highlight stays, so that Enter still has an entry to choose.
    if (hot != m_nHot && (hot >= 0 || part == Part::None)) {
        if (hot >= 0) m_nHot = hot;
        update();
    }
    if (part != m_hotPart) {
        m_hotPart = part;
        update();
    }
}

void CQtDropDown::mouseReleaseEvent(QMouseEvent* e) {
    if (m_pHost) m_pHost->OnDropDownRelease();
    if (e->button() != Qt::LeftButton) return;
    const QPoint pt = e->position().toPoint();
    // Kept before it is cleared: a release that ends a scrollbar press must not choose, even if
    // the pointer has drifted over a row by then.
    const Part pushed = m_pushedPart;
    m_pushedPart = Part::None;
    update();
    if (pushed != Part::None) return;
    const int index = IndexAt(pt);
    if (index >= 0 && m_pHost) m_pHost->OnDropDownChoice(index);
}

void CQtDropDown::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    m_hotPart = Part::None;
    update();
}

void CQtDropDown::wheelEvent(QWheelEvent* e) {
    const int steps = e->angleDelta().y() / 120;
    // One wheel notch is 120, and turning away from the user is positive: a delta of 240 moves the
    // list up two rows.
    if (steps != 0) ScrollTo(m_nTop - steps);
}

void CQtDropDown::keyPressEvent(QKeyEvent* e) {
    int hot = -1;  // the row the key highlights
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // With nothing highlighted (-1) either arrow goes to row 0; at the ends the highlight
        // stays put instead of wrapping.
        hot = std::clamp(m_nHot + (e->key() == Qt::Key_Up ? -1 : 1), 0, std::max(0, m_nCount - 1));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_nHot >= 0 && m_pHost) m_pHost->OnDropDownChoice(m_nHot);
        return;
    case Qt::Key_Escape: close(); return;
    default: {
        // Home, End and letters move the highlight as they move the closed list's selection.
        bool shift = false;
        bool alt = false;
        const int key = KeyOf(e, shift, alt);
        const bool listKey = key == UIKEY_HOME || key == UIKEY_END || IsUIKeyChar(key);
        if (listKey && !alt && m_pHost) hot = m_pHost->DropDownRowForKey(key, m_nHot);
        break;
    }
    }
    if (hot < 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    m_nHot = hot;
    // Scrolls just far enough to show the row: with 8 rows and top 0, moving to row 8 makes the
    // top 1.
    if (hot < m_nTop) ScrollTo(hot);
    else if (hot >= m_nTop + m_nRows) ScrollTo(hot - m_nRows + 1);
    update();
}

// Escape, a press outside and a close by the host all end in a hide, so the host is told here and
// not at each close(). After Detach nobody is told.
void CQtDropDown::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (m_pHost) m_pHost->OnDropDownClosed();
}
