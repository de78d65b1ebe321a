#pragma once
// The two-click rectangle of a screenshot: the first click (any button) fixes one corner, the
// mouse moves the other, the second click ends. The picture saved is the inside of the
// rectangle without its one-pixel frame; a rectangle less than 3 pixels wide or high (also
// one drawn leftwards or upwards) saves nothing.

#include <optional>

namespace qv {

class CScreenSelection {
public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    enum class Click { Started, Finished };

    // A click at (x, y): starts a rectangle, or finishes the one being drawn.
    Click Press(int x, int y);
    // The second corner follows the mouse while a rectangle is drawn.
    void Move(int x, int y);
    bool Selecting() const { return selecting_; }
    // The rectangle as drawn, from the first corner to the second (may be negative).
    Rect Frame() const { return {x1_, y1_, x2_ - x1_, y2_ - y1_}; }
    // The part to save, or nullopt when the rectangle is too small (or reversed).
    std::optional<Rect> Inside() const;

private:
    bool selecting_ = false;
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
};

}  // namespace qv
