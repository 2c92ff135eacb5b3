// The drop-down list of a combo. Internal to kit/qt.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

class CQtWindowHost;

// The drop-down list of a combo: a popup below it that paints the entries with the kit.
class CQtDropDown : public QWidget {
public:
    CQtDropDown(CQtWindowHost* host, QWidget* parent);
    void Detach() { m_pHost = nullptr; }

    int ItemHeight() const { return m_nItemHeight; }
    int VisibleRows() const { return m_nRows; }
    int TopIndex() const { return m_nTop; }
    int HotIndex() const { return m_nHot; }
    bool HasScrollBar() const { return m_bScroll; }
    // Sets the rows shown and the first one; the host calls it when it opens the list.
    void Setup(int count, int rows, int itemHeight, int selected);
    void ScrollTo(int top);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    enum class Part { None, Up, Down, Thumb, TrackAbove, TrackBelow };
    int IndexAt(QPoint pt) const;
    Part PartAt(QPoint pt) const;
    QRect ListRect() const;
    QRect ScrollRect() const;
    QRect ThumbRect() const;
    int ScrollWidth() const;

    CQtWindowHost* m_pHost;
    int m_nCount = 0;
    int m_nRows = 0;
    int m_nItemHeight = 20;
    int m_nTop = 0;
    int m_nHot = -1;
    bool m_bScroll = false;
    Part m_hotPart = Part::None;
    Part m_pushedPart = Part::None;
    int m_nDragOffset = 0;
};
