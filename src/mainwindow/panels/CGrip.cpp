/*
 * Draws a narrow grip from one picture strip and turns clicks, drags and key presses into panel
 * widths. A press on the button area toggles through CGripSizing::Click. A press elsewhere starts
 * a drag: a rubber band on the panel's parent follows the pointer, and the proposed width is
 * applied on release. ApplySize clamps the width and sets it as both fixed width and geometry,
 * then updates the accessible name.
 */
#include "mainwindow/panels/CGrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <algorithm>

#include "core/CResource.h"

namespace qv {

namespace {
// Picture strips: the grip's background strip sits right of the four button states.
const QRect kBackgroundSource(28, 0, CGripSizing::kGripWidth, CGripSizing::kButtonHeight);
}  // namespace

CGrip::CGrip(QWidget* panel, CGripSizing::Align align, int restoreSize)
    : QAbstractButton(panel), panel_(panel), align_(align), sizing_(restoreSize) {
    setObjectName(QStringLiteral("Grip"));
    setFocusPolicy(Qt::TabFocus);
    // Keys and assistive technology press it; the mouse is handled below (a press on the
    // picture's button toggles, elsewhere it drags).
    connect(this, &QAbstractButton::clicked, this, &CGrip::Toggle);
    setFixedWidth(CGripSizing::kGripWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setMouseTracking(true);
    setCursor(Qt::SplitHCursor);
    // If the picture is not found, picture_ stays null and nothing is drawn.
    if (auto png = Resources().Png("spinner.png")) picture_.loadFromData(QByteArray::fromStdString(*png), "PNG");
    UpdateName();
}

QRect CGrip::ButtonRect() const {
    return QRect(0, CGripSizing::ButtonTop(height()), CGripSizing::kGripWidth, CGripSizing::kButtonHeight);
}

int CGrip::PanelSize() const { return panel_->width(); }

void CGrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(QRect(0, 0, width(), height() + CGripSizing::kButtonHeight), picture_, kBackgroundSource);
    // The button's source position is chosen from the panel width and the hot state.
    const QRect source(CGripSizing::ButtonSourceX(PanelSize(), hot_), 0, CGripSizing::kGripWidth,
                       CGripSizing::kButtonHeight);
    p.drawPixmap(ButtonRect(), picture_, source);
    if (hasFocus()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(ButtonRect().adjusted(0, 0, -1, -1));
    }
}

void CGrip::SetHot(bool hot) {
    if (hot == hot_) return;
    hot_ = hot;
    // The arrow cursor shows over the button, the split cursor everywhere else on the grip.
    setCursor(hot ? Qt::ArrowCursor : Qt::SplitHCursor);
    update();
}

void CGrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (ButtonRect().contains(event->position().toPoint())) {
        Toggle();
        return;
    }
    dragging_ = true;
    dragStart_ = event->globalPosition().toPoint();
    // proposed_ starts at the current width, so a release without movement reapplies the same
    // width.
    startSize_ = PanelSize();
    proposed_ = startSize_;
    // The rubber band is made once on the panel's parent, then reused for later drags.
    if (QWidget* host = panel_->parentWidget()) {
        if (!bar_) {
            bar_ = new QRubberBand(QRubberBand::Line, host);
            bar_->setObjectName(QStringLiteral("GripDragBar"));
        }
        MoveBar();
        bar_->show();
        bar_->raise();
    }
}

void CGrip::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        // The offset is measured in global coordinates, so it is unaffected by the grip's own
        // position.
        const int offset = event->globalPosition().toPoint().x() - dragStart_.x();
        proposed_ = CGripSizing::DragSize(startSize_, offset, align_);
        MoveBar();
        return;
    }
    SetHot(ButtonRect().contains(event->position().toPoint()));
}

void CGrip::mouseReleaseEvent(QMouseEvent* event) {
    // Without this check, a release with no drag running, or with another button, would resize the
    // panel.
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    if (bar_) bar_->hide();
    ApplySize(proposed_);
}

void CGrip::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    // While dragging, the hot state is kept as it is.
    if (!dragging_) SetHot(false);
}

void CGrip::MoveBar() {
    if (!bar_) return;
    const QRect g = panel_->geometry();
    // Example: a right-aligned panel from x 100 to 399 with proposed 200 puts the bar at
    // 400-200=200, the new left edge. A left-aligned panel at x 0 with proposed 200 puts it at
    // 193, just inside the new right edge.
    const int x = align_ == CGripSizing::Align::Right ? g.right() + 1 - proposed_ : g.left() + proposed_ - width();
    bar_->setGeometry(x, g.top(), width(), g.height());
}

void CGrip::Toggle() { ApplySize(sizing_.Click(PanelSize())); }

void CGrip::ApplySize(int size) {
    size = std::clamp(size, CGripSizing::kMinSize, CGripSizing::kMaxSize);
    const QRect g = panel_->geometry();
    // The new rectangle keeps the edge opposite the grip's side.
    const CGripSizing::Rect r = CGripSizing::Resized({g.x(), g.y(), g.width(), g.height()}, size, align_);
    // In a layout the fixed width decides and the layout keeps the panel's side; a panel
    // placed by hand moves so that the edge opposite its grip stays.
    panel_->setFixedWidth(size);
    panel_->setGeometry(r.x, r.y, r.width, r.height);
    UpdateName();
    update();
}

void CGrip::UpdateName() {
    // Called at construction and after every size change, so the name always offers the opposite
    // action.
    setAccessibleName(CGripSizing::Collapsed(PanelSize()) ? QStringLiteral("Развернуть панель")
                                                          : QStringLiteral("Свернуть панель"));
}

}  // namespace qv
