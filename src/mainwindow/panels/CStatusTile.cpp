#include "mainwindow/panels/CStatusTile.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace qv {

CStatusTile::CStatusTile(bool clickable, QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(kSize, kSize);
    setFocusPolicy(clickable ? Qt::TabFocus : Qt::NoFocus);
    setEnabled(true);
    if (clickable) setCursor(Qt::PointingHandCursor);
}

void CStatusTile::SetIcon(const QIcon& icon) {
    icon_ = icon;
    update();
}

void CStatusTile::SetHint(const QString& hint) {
    setToolTip(hint);
    setAccessibleName(hint);
}

void CStatusTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xCE, 0xDB, 0xFF));
    p.setPen(QColor(0x00, 0x33, 0xCC));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The picture for the scale the painter draws at (the screen's, or that of a larger picture
    // the tile is rendered into): sharp on a scaled screen.
    const qreal scale = std::max<qreal>(std::abs(p.deviceTransform().m11()), p.device()->devicePixelRatioF());
    if (!icon_.isNull()) p.drawPixmap(QRect(1, 1, 16, 16), icon_.pixmap(QSize(16, 16), scale));
    if (hasFocus()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void CStatusTile::contextMenuEvent(QContextMenuEvent* event) {
    if (!menu_) return QAbstractButton::contextMenuEvent(event);
    menu_->popup(event->globalPos());
    event->accept();
}

}  // namespace qv
