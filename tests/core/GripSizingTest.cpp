/*
 * Tests CGripSizing, which sizes a side panel from its grip. DragSize turns a pointer offset into
 * a new size that depends on the grip's alignment and stays between 7 and 500. Resized places the
 * panel rectangle so that the edge opposite the grip stays put. Click switches between the
 * collapsed width of 7 and a remembered size. ButtonTop and ButtonSourceX place the grip's button
 * and choose its image.
 */
#include <gtest/gtest.h>

#include "core/CGripSizing.h"

namespace qv {
namespace {

using Align = CGripSizing::Align;
using Rect = CGripSizing::Rect;

// Left and Top grow with a positive offset, while Right and Bottom shrink: 300 dragged +40 with
// Right alignment gives 260. Every result is clamped to the range 7 to 500.
TEST(GripSizingTest, DragFollowsAlignmentAndStaysWithinLimits) {
    struct Case {
        int oldSize, offset;
        Align align;
        int expected;
    } cases[] = {
        {300, 40, Align::Left, 340},    {300, 40, Align::Right, 260},   // right: pointer left widens
        {300, -40, Align::Right, 340},  {200, 30, Align::Top, 230},
        {200, 30, Align::Bottom, 170},  {300, -600, Align::Right, 500},  // beyond 500 stops at 500
        {300, 600, Align::Right, 7},    {300, -400, Align::Left, 7},     // below 7 stops at 7
        {7, 0, Align::Right, 7},        {500, 1, Align::Left, 500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGripSizing::DragSize(c.oldSize, c.offset, c.align), c.expected)
            << c.oldSize << " " << c.offset << " align " << static_cast<int>(c.align);
}

TEST(GripSizingTest, ResizedPanelKeepsTheEdgeOppositeItsGrip) {
    const Rect panel{600, 20, 300, 400};
    // With Right alignment the right edge stays at 900, so x becomes 600 + 300 - 7 = 893; with
    // Bottom alignment the bottom stays at 420, so y becomes 20 + 400 - 100 = 320.
    EXPECT_EQ(CGripSizing::Resized(panel, 7, Align::Right), (Rect{893, 20, 7, 400}));
    EXPECT_EQ(CGripSizing::Resized(panel, 450, Align::Right), (Rect{450, 20, 450, 400}));
    EXPECT_EQ(CGripSizing::Resized(panel, 100, Align::Left), (Rect{600, 20, 100, 400}));
    EXPECT_EQ(CGripSizing::Resized(panel, 100, Align::Bottom), (Rect{600, 320, 300, 100}));
    EXPECT_EQ(CGripSizing::Resized(panel, 100, Align::Top), (Rect{600, 20, 300, 100}));
}

// Only a width of exactly 7 counts as collapsed. Clicking any other width remembers that width and
// returns 7, and clicking at 7 returns the remembered width.
TEST(GripSizingTest, ClickCollapsesAndRestoresTheRememberedSize) {
    CGripSizing s(300);
    EXPECT_EQ(s.Click(250), 7);
    EXPECT_EQ(s.Remembered(), 250);
    EXPECT_EQ(s.Click(7), 250);
    // A panel 8 wide is not collapsed: a click collapses it.
    EXPECT_EQ(s.Click(8), 7);
    EXPECT_EQ(s.Click(7), 8);
}

TEST(GripSizingTest, PanelDraggedShutComesBackAtItsFirstSize) {
    CGripSizing s(300);
    // The drag clamps 300 - 400 to 7 and does not touch the remembered size, so the click restores
    // the constructor's 300.
    EXPECT_EQ(s.Click(CGripSizing::DragSize(300, 400, Align::Right)), 300);
}

TEST(GripSizingTest, ButtonSitsMidGripAndShowsItsState) {
    // The three results fit a 50-pixel button centred with integer division: (400 - 50) / 2 = 175,
    // (51 - 50) / 2 = 0, and (20 - 50) / 2 = -15.
    EXPECT_EQ(CGripSizing::ButtonTop(400), 175);
    EXPECT_EQ(CGripSizing::ButtonTop(51), 0);
    EXPECT_EQ(CGripSizing::ButtonTop(20), -15);  // a short grip shows the button's middle
    struct Case {
        int size;
        bool hot;
        int x;
    } cases[] = {{300, false, 0}, {300, true, 7}, {8, false, 0}, {7, false, 14}, {7, true, 21}};
    for (const Case& c : cases) EXPECT_EQ(CGripSizing::ButtonSourceX(c.size, c.hot), c.x) << c.size << " " << c.hot;
}

}  // namespace
}  // namespace qv
