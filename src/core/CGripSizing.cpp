#include "core/CGripSizing.h"

#include <algorithm>

namespace qv {

int CGripSizing::ButtonSourceX(int panelSize, bool hot) {
    return (panelSize > kGripWidth ? 0 : 2 * kGripWidth) + (hot ? kGripWidth : 0);
}

int CGripSizing::Click(int panelSize) {
    if (Collapsed(panelSize)) {
        // A panel dragged down to the grip has nothing better to come back to than the size
        // it was made with.
        return std::max(remembered_, kMinSize + 1);
    }
    remembered_ = panelSize;
    return kGripWidth;
}

int CGripSizing::DragSize(int oldSize, int offset, Align align) {
    const int size = (align == Align::Left || align == Align::Top) ? oldSize + offset : oldSize - offset;
    return std::clamp(size, kMinSize, kMaxSize);
}

CGripSizing::Rect CGripSizing::Resized(const Rect& panel, int size, Align align) {
    Rect r = panel;
    switch (align) {
        case Align::Left: r.width = size; break;
        case Align::Top: r.height = size; break;
        case Align::Right:
            r.x = panel.x + panel.width - size;
            r.width = size;
            break;
        case Align::Bottom:
            r.y = panel.y + panel.height - size;
            r.height = size;
            break;
    }
    return r;
}

}  // namespace qv
