#pragma once
// The status bar's download animation: the style's busy bar, drawn at most every
// kFrameMs. The style moves a busy bar at the screen's rate (about 60 frames a second),
// and in a window that holds a browser view every repaint recomposes the whole window, so a
// page that loads for a few seconds cost more than the page itself. The bar's position
// follows the clock, so fewer frames only make its steps larger; hidden, it draws nothing.

#include <QElapsedTimer>
#include <QProgressBar>

namespace qv {

class CLoadAnimation : public QProgressBar {
public:
    static constexpr int kFrameMs = 100;

    explicit CLoadAnimation(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    QElapsedTimer lastFrame_;
};

}  // namespace qv
