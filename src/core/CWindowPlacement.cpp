/*
 * Shrinks the window to the work area, centres it over the anchor or the work area when it was not
 * placed, then clamps its corner inside; an empty work area returns the window unchanged.
 */
#include "core/CWindowPlacement.h"

#include <algorithm>

namespace qv {

CWindowPlacement::Rect CWindowPlacement::Place(const Rect& window, const Rect& workArea, const Rect& anchor,
                                               bool placed) {
    if (workArea.width <= 0 || workArea.height <= 0) return window;
    Rect r = window;
    r.width = std::clamp(r.width, 1, workArea.width);
    r.height = std::clamp(r.height, 1, workArea.height);
    if (!placed) {
        const Rect& over = anchor.width > 0 && anchor.height > 0 ? anchor : workArea;
        r.x = over.x + (over.width - r.width) / 2;
        r.y = over.y + (over.height - r.height) / 2;
    }
    r.x = std::clamp(r.x, workArea.x, workArea.x + workArea.width - r.width);
    r.y = std::clamp(r.y, workArea.y, workArea.y + workArea.height - r.height);
    return r;
}

}  // namespace qv
