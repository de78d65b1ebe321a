/*
 * Checks CWindowPlacement::Place on rectangles given as x, y, width and height. A window never
 * placed is centred over the anchor, or over the work area when the anchor is empty. The result is
 * then moved, and shrunk if taller, to lie inside the work area, and an empty work area changes
 * nothing.
 */
#include <gtest/gtest.h>

#include "core/CWindowPlacement.h"

namespace qv {
namespace {

using R = CWindowPlacement::Rect;

TEST(WindowPlacementTest, WindowsOpenInsideTheWorkArea) {
    // A 1366 × 768 screen with a 32-pixel panel at the top.
    const R work{0, 32, 1366, 736};
    // Centring over main: x = 100 + (1000 − 400) / 2 = 400, y = 50 + (700 − 300) / 2 = 250. Past
    // the bottom: y = 32 + 736 − 300 = 468. In the last case the centre over the anchor is (883,
    // 484), which is clamped to x = 1366 − 600 = 766 and y = 768 − 400 = 368.
    const R main{100, 50, 1000, 700};
    struct Case {
        const char* what;
        R window;
        R anchor;
        bool placed;
        R expected;
    } cases[] = {
        {"never placed: centred over the main window", {0, 0, 400, 300}, main, false, {400, 250, 400, 300}},
        {"never placed, no main window: centred in the work area", {0, 0, 400, 300}, {}, false, {483, 250, 400, 300}},
        {"placed and inside: stays", {100, 60, 400, 300}, main, true, {100, 60, 400, 300}},
        {"past the bottom: moved up", {100, 600, 400, 300}, main, true, {100, 468, 400, 300}},
        {"under the panel: moved down", {100, 0, 400, 300}, main, true, {100, 32, 400, 300}},
        {"past the right and left edges", {1200, 40, 400, 300}, main, true, {966, 40, 400, 300}},
        {"left of the screen", {-50, 40, 400, 300}, main, true, {0, 40, 400, 300}},
        {"taller than the work area: made to fit", {10, 10, 500, 900}, main, true, {10, 32, 500, 736}},
        {"a main window near the edge does not push it out", {0, 0, 600, 400}, {1000, 500, 366, 268}, false,
         {766, 368, 600, 400}},
    };
    for (const Case& c : cases) EXPECT_EQ(CWindowPlacement::Place(c.window, work, c.anchor, c.placed), c.expected) << c.what;
}

TEST(WindowPlacementTest, AnEmptyWorkAreaChangesNothing) {
    const R window{-10, 5000, 300, 200};
    EXPECT_EQ(CWindowPlacement::Place(window, {}, {}, true), window);
}

}  // namespace
}  // namespace qv
