/*
 * Paints the recovery timer's state as a bordered bar whose colour, fill width and caption are
 * read from the CRecoveryTimer on every paint, so the widget keeps no state of its own and shows
 * whatever the timer holds at each repaint.
 */
#include "windows/battles/CRecoveryBar.h"

#include <QPainter>

#include "battles/CRecoveryTimer.h"

namespace qv {

CRecoveryBar::CRecoveryBar(const CRecoveryTimer& timer, QWidget* parent) : QWidget(parent), timer_(timer) {
    setMinimumSize(283, 19);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QString::fromUtf8("Восстановление, %"));
}

void CRecoveryBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const uint32_t bgr = timer_.BarColour();  // 0xBBGGRR
    // The timer gives red in the low byte, so the bytes are read in reverse order to build the
    // QColor; for example, 0x0000FF gives pure red.
    const QColor fill(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                      static_cast<int>((bgr >> 16) & 0xFF));
    p.fillRect(QRect(0, 0, timer_.BarFillWidth(width()), height()), fill);
    p.setPen(palette().windowText().color());
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawText(rect(), Qt::AlignHCenter | Qt::AlignVCenter, QString::fromStdString(timer_.BarText()));
}

}  // namespace qv
