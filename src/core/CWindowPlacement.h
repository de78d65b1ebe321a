#pragma once
// Where a secondary window opens: inside the work area of its screen (the screen less the
// desktop's panels). A window the program never placed opens centred over the main window; any
// window larger than the work area is made to fit, and one reaching past an edge is moved in.

namespace qv {

class CWindowPlacement {
public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };

    // window: its frame (decorations included) as it would open; placed: the program gave it a
    // position; anchor: the main window's frame (an empty one: centre in the work area).
    static Rect Place(const Rect& window, const Rect& workArea, const Rect& anchor, bool placed);
};

}  // namespace qv
