#include "mainwindow/panels/CLoadAnimation.h"

#include <QEvent>

namespace qv {

CLoadAnimation::CLoadAnimation(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 0);
    setTextVisible(false);
}

bool CLoadAnimation::event(QEvent* event) {
    // The style's animation asks for a repaint on every tick; one in kFrameMs goes through.
    // A skipped tick is still accepted (an unaccepted one ends the animation); hidden or
    // minimized, the bar leaves the event to QWidget, which ends it.
    if (event->type() == QEvent::StyleAnimationUpdate && isVisible() && !window()->isMinimized()) {
        if (lastFrame_.isValid() && lastFrame_.elapsed() < kFrameMs) {
            event->accept();
            return true;
        }
        lastFrame_.start();
    }
    return QProgressBar::event(event);
}

}  // namespace qv
