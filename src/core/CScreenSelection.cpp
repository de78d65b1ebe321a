/*
 * Tracks a two-click rectangle. Press toggles drawing, Move updates the second corner only while
 * drawing, and Inside trims off the one-pixel frame.
 */
#include "core/CScreenSelection.h"

namespace qv {

CScreenSelection::Click CScreenSelection::Press(int x, int y) {
    if (!selecting_) {
        selecting_ = true;
        x1_ = x;
        y1_ = y;
        x2_ = x + 1;
        y2_ = y + 1;
        return Click::Started;
    }
    selecting_ = false;
    return Click::Finished;
}

void CScreenSelection::Move(int x, int y) {
    if (!selecting_) return;
    x2_ = x;
    y2_ = y;
}

std::optional<CScreenSelection::Rect> CScreenSelection::Inside() const {
    if (x2_ - x1_ < 3 || y2_ - y1_ < 3) return std::nullopt;
    // For example, corners at 10 and 20 give x 11 and width 8.
    return Rect{x1_ + 1, y1_ + 1, x2_ - x1_ - 2, y2_ - y1_ - 2};
}

}  // namespace qv
