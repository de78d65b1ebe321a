/*
 * Checks the text parser's one-based positions and its in-place edits. Each test chains calls on
 * one parser, so every step works on the text the previous step left.
 */
#include "pages/CInfoParser.h"

#include <gtest/gtest.h>

using qv::CInfoParser;

TEST(CInfoParser, FindAndReadUseOneBasedPositions) {
    CInfoParser p("<a>1</a><a>2</a>");
    EXPECT_EQ(p.Find("<a>"), 1u);
    // With a start of 1, the match at 1 is skipped and the next one, at 9, is found.
    EXPECT_EQ(p.Find("<a>", 1), 9u);
    EXPECT_EQ(p.FindAt("<a>", 1), 1u);
    EXPECT_EQ(p.FindAt("<a>", 2), 9u);
    EXPECT_EQ(p.FindLast("<a>"), 9u);
    EXPECT_EQ(p.FindAny("21"), 12u);
    EXPECT_TRUE(p.Contains("</a>"));
    EXPECT_FALSE(p.Contains("<b>"));
    EXPECT_EQ(p.At(4), '1');
    // Position 0 and positions past the end read as '\0' instead of failing.
    EXPECT_EQ(p.At(0), '\0');
    EXPECT_EQ(p.At(99), '\0');
    EXPECT_EQ(p.Copy(4, 1), "1");
    EXPECT_EQ(p.Range(4, 5), "1");
    EXPECT_EQ(p.Range(5, 4), "");
    EXPECT_EQ(p.Between("<a>", "</a>"), "1");
    qv::TextList list;
    p.CollectBetween("<a>", "</a>", list);
    EXPECT_EQ(list, (qv::TextList{"1", "2"}));
}

TEST(CInfoParser, CutInsertReplace) {
    CInfoParser p("0123456789");
    // Cut takes a position and a count: removing 2 from position 1 drops "01".
    p.Cut(1, 2);
    EXPECT_EQ(p.Text(), "23456789");
    p.Cut(0, 2);  // outside the text: nothing
    EXPECT_EQ(p.Text(), "23456789");
    // CutBefore(3) keeps the text from position 3 on, and CutFrom(5) keeps only the first four
    // characters; a position past the end changes nothing.
    p.CutBefore(3);
    EXPECT_EQ(p.Text(), "456789");
    p.CutFrom(5);
    EXPECT_EQ(p.Text(), "4567");
    p.CutFrom(9);
    EXPECT_EQ(p.Text(), "4567");
    p.Insert(3, "-");
    EXPECT_EQ(p.Text(), "45-67");
    p.Replace(1, 2, "ab");
    EXPECT_EQ(p.Text(), "ab-67");
    EXPECT_TRUE(p.InsertAfter("-", "[")); 
    EXPECT_TRUE(p.InsertBefore("-", "]"));
    EXPECT_EQ(p.Text(), "ab]-[67");
    EXPECT_FALSE(p.InsertAfter("?", "x"));
    EXPECT_TRUE(p.ReplaceFirst("6", "six"));
    EXPECT_FALSE(p.ReplaceFirst("6", "six"));
    EXPECT_EQ(p.Text(), "ab]-[six7");
    EXPECT_TRUE(p.ReplaceAll("s", "ss"));
    EXPECT_FALSE(p.ReplaceAll("zz", "y"));
    EXPECT_EQ(p.Text(), "ab]-[ssix7");
    // ReplaceSpan replaces everything from the first marker through the second, both included.
    p.ReplaceSpan("]", "[", "|");
    EXPECT_EQ(p.Text(), "ab|ssix7");
    p.Append("!");
    EXPECT_EQ(p.TakeText(), "ab|ssix7!");
}
