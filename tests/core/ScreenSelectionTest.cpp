// The screenshot's two-click rectangle and the GIF encoder's fixed parts.
#include "core/CGifWriter.h"
#include "core/CScreenSelection.h"

#include <gtest/gtest.h>

using qv::CGifWriter;
using qv::CScreenSelection;

// The first press starts a selection and the second finishes it, and Frame follows Move only in
// between. Inside drops a one-pixel border on each side: the frame from (10,20) to (110,70) is 100
// by 50, so the inside is at (11,21) and 98 by 48.
TEST(ScreenSelection, TwoClicksMakeTheInsideWithoutTheFrame) {
    CScreenSelection s;
    EXPECT_EQ(s.Press(10, 20), CScreenSelection::Click::Started);
    EXPECT_TRUE(s.Selecting());
    s.Move(110, 70);
    EXPECT_EQ(s.Frame().width, 100);
    EXPECT_EQ(s.Press(110, 70), CScreenSelection::Click::Finished);
    EXPECT_FALSE(s.Selecting());
    const auto inside = s.Inside();
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->x, 11);
    EXPECT_EQ(inside->y, 21);
    EXPECT_EQ(inside->width, 98);
    EXPECT_EQ(inside->height, 48);
    s.Move(500, 500);  // not selecting: nothing moves
    EXPECT_EQ(s.Frame().width, 100);
}

TEST(ScreenSelection, SmallOrReversedRectanglesSaveNothing) {
    const struct {
        int x2, y2;
        bool saved;
    } cases[] = {{100, 100, false}, {102, 102, false}, {103, 103, true}, {60, 150, false}, {150, 60, false}};
    for (const auto& c : cases) {
        CScreenSelection s;
        s.Press(100, 100);
        if (c.x2 != 100 || c.y2 != 100) s.Move(c.x2, c.y2);
        s.Press(c.x2, c.y2);
        EXPECT_EQ(s.Inside().has_value(), c.saved) << c.x2 << "," << c.y2;
    }
}

TEST(GifWriter, HeaderPaletteAndRefusedSizes) {
    // A 2 by 1 image from ARGB pixels.
    const std::string gif = CGifWriter::Encode(2, 1, {0xFFFF0000u, 0xFF0000FFu});
    // More than a 13-byte header and screen descriptor plus a 768-byte, 256-colour table.
    ASSERT_GT(gif.size(), 13u + 768u);
    EXPECT_EQ(gif.substr(0, 6), "GIF89a");
    // Bytes 6 and 8 are the low bytes of the little-endian width and height.
    EXPECT_EQ(static_cast<unsigned char>(gif[6]), 2);
    EXPECT_EQ(static_cast<unsigned char>(gif[8]), 1);
    // ';' is the GIF trailer byte.
    EXPECT_EQ(gif.back(), ';');
    // Pure red, white and black go through IndexOf and ColourOf unchanged.
    EXPECT_EQ(CGifWriter::ColourOf(CGifWriter::IndexOf(0xFFFF0000u)), 0xFFFF0000u);
    EXPECT_EQ(CGifWriter::ColourOf(CGifWriter::IndexOf(0xFFFFFFFFu)), 0xFFFFFFFFu);
    EXPECT_EQ(CGifWriter::ColourOf(CGifWriter::IndexOf(0xFF000000u)), 0xFF000000u);
    EXPECT_EQ(CGifWriter::Encode(0, 1, {}), "");
    // Zero width, or a pixel count other than width times height, gives an empty string.
    EXPECT_EQ(CGifWriter::Encode(2, 2, {1, 2, 3}), "");
}
