#pragma once
// The 7-pixel splitter grip at the side of a panel: a button in its middle collapses the panel
// to the grip's width or brings back its remembered width; a drag elsewhere shows a bar
// following the pointer and sizes the panel on release (7 ... 500 pixels). The panel is the
// grip's parent; a right-aligned panel keeps its right edge. The arithmetic is CGripSizing's.
// It is a button to the keyboard and to assistive technology: pressing it collapses or restores.

#include <QAbstractButton>
#include <QPixmap>
#include <QPoint>

#include "core/CGripSizing.h"

class QRubberBand;

namespace qv {

class CGrip : public QAbstractButton {
    Q_OBJECT
public:
    // align: the side of its own parent the panel stands on (Left or Right).
    explicit CGrip(QWidget* panel, CGripSizing::Align align = CGripSizing::Align::Right, int restoreSize = 300);

    QRect ButtonRect() const;
    bool Hot() const { return hot_; }
    bool Dragging() const { return dragging_; }
    // The drag bar (on the panel's parent) while a drag runs.
    QRubberBand* DragBar() const { return bar_; }
    // The size the running drag would give.
    int Proposed() const { return proposed_; }
    // Gives the panel a size (held to the limits), keeping the edge opposite its side.
    void ApplySize(int size);
    // Collapses or restores the panel, as a click on the button does.
    void Toggle();

    QSize sizeHint() const override { return QSize(CGripSizing::kGripWidth, 100); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int PanelSize() const;
    void SetHot(bool hot);
    void MoveBar();
    void UpdateName();

    QWidget* panel_;
    CGripSizing::Align align_;
    CGripSizing sizing_;
    QPixmap picture_;
    QRubberBand* bar_ = nullptr;
    bool hot_ = false;
    bool dragging_ = false;
    QPoint dragStart_;
    int startSize_ = 0;
    int proposed_ = 0;
};

}  // namespace qv
