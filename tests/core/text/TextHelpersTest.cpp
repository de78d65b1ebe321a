#include "core/text/TextEscape.h"
#include "core/text/TextNumbers.h"
#include "core/text/TextReplace.h"
#include "core/text/TextSearch.h"
#include "core/text/TextSplit.h"

#include "core/Cp1251.h"
#include "core/MessageBoxes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using qv::TextList;
using qv::TextEscape;
using qv::TextNumbers;
using qv::TextReplace;
using qv::TextSearch;
using qv::TextSplit;

namespace {

std::string W(const char* utf8) { return qv::Cp1251::FromUtf8(utf8); }

}  // namespace

TEST(TextSearchBasic, CopyDeleteInsertClampLikeOneBasedStrings) {
    EXPECT_EQ(TextSearch::Copy("abcdef", 2, 3), "bcd");
    EXPECT_EQ(TextSearch::Copy("abcdef", 0, 2), "ab");    // pos below 1 counts as 1
    EXPECT_EQ(TextSearch::Copy("abcdef", 5, 100), "ef");  // count clamped
    EXPECT_EQ(TextSearch::Copy("abcdef", 7, 1), "");
    EXPECT_EQ(TextSearch::Copy("abcdef", 2, -1), "");

    std::string s = "abcdef";
    TextSearch::Delete(s, 0, 2);  // outside: nothing
    EXPECT_EQ(s, "abcdef");
    TextSearch::Delete(s, 6, 5);
    EXPECT_EQ(s, "abcde");
    TextSearch::Delete(s, 2, 2);
    EXPECT_EQ(s, "ade");

    TextSearch::Insert(s, 2, "XY");  // the inserted text starts at position 2
    EXPECT_EQ(s, "aXYde");
    TextSearch::Insert(s, 99, "!");
    EXPECT_EQ(s, "aXYde!");
    TextSearch::Insert(s, -3, "<");
    EXPECT_EQ(s, "<aXYde!");

    EXPECT_EQ(TextSearch::Trim(std::string("\t\r\n x y \x01\0", 9)), "x y");
    EXPECT_EQ(TextSearch::Trim(W("  ж  ")), W("ж"));  // Cyrillic bytes are not blanks
}

TEST(TextSearchFind, FindFromUsesZeroBasedOffsetAndOneBasedResult) {
    struct Case { const char* text; const char* pattern; std::size_t offset; std::size_t want; };
    const Case cases[] = {
        {"abcabc", "abc", 0, 1},
        {"abcabc", "abc", 1, 4},   // offset 1 starts at position 2
        {"abcabc", "abc", 3, 4},   // starts at position 4: found there
        {"abcabc", "abc", 4, 0},
        {"abcabc", "c", 5, 6},
        {"abcabc", "c", 6, 0},     // offset at the length: nothing left
        {"abcabc", "c", 100, 0},
        {"", "a", 0, 0},
        {"abc", "", 0, 0},
        {"abc", "abcd", 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextSearch::FindFrom(c.text, c.pattern, c.offset), c.want)
            << c.text << " / " << c.pattern << " @" << c.offset;
}

TEST(TextSearchFind, FindLastAndFindAnyFrom) {
    EXPECT_EQ(TextSearch::FindLast("a.b.c", "."), 4u);
    EXPECT_EQ(TextSearch::FindLast("a.b.c", "x"), 0u);
    EXPECT_EQ(TextSearch::FindLast("", "x"), 0u);
    // Set order wins over position: ";" is at 2, but "," (first in the set) at 4 is answered.
    EXPECT_EQ(TextSearch::FindAnyFrom("a;b,c", ",;", 0), 4u);
    EXPECT_EQ(TextSearch::FindAnyFrom("a;b,c", ";,", 0), 2u);
    EXPECT_EQ(TextSearch::FindAnyFrom("a;b,c", ";", 2), 0u);
    EXPECT_EQ(TextSearch::FindAnyFrom("abc", "xyz", 0), 0u);
}

TEST(TextSearchBetween, EndMarkerMayNotStartRightAfterStartMarker) {
    struct Case { const char* text; const char* start; const char* end; const char* want; };
    const Case cases[] = {
        {"a=()", "(", ")", ""},
        {"a=(x)", "(", ")", "x"},
        {"a=(xy) (z)", "(", ")", "xy"},
        {"(a)(b)", "(", ")", "a"},
        {"a=(x", "(", ")", ""},
        {"x) a=(y)", "(", ")", "y"},  // the end is searched after the start marker
        {"<<a>>b>>", "<<", ">>", "a"},
        {"<<>>b>>", "<<", ">>", ">>b"},  // ">>" right after "<<" is skipped (search starts one later)
        {"", "(", ")", ""},
        {"(x)", "", ")", ""},
        {"(x)", "(", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextSearch::TextBetween(c.text, c.start, c.end), c.want) << c.text;
}

TEST(TextSearchBetween, CollectBetweenTrimsSkipsEmptyAndHonoursClear) {
    TextList list{"old"};
    TextSearch::CollectBetween("w( a );w();w(\tb);w( );w(c", "w(", ");", list, false);
    // "w();" : the end marker right after the start is not seen, so the part runs to the next ");"
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], "old");
    EXPECT_EQ(list[1], "a");
    EXPECT_EQ(list[2], ");w(\tb");
    EXPECT_EQ(list[3], "");  // a blank-only part is not empty before trimming
    TextSearch::CollectBetween("[1][2]", "[", "]", list, true);
    EXPECT_EQ(list, (TextList{"1", "2"}));
    TextSearch::CollectBetween("[1]", "", "]", list, true);
    EXPECT_TRUE(list.empty());
}

TEST(TextSplitTest, SplitKeepOffByOneRules) {
    struct Case { const char* text; const char* sep; bool keep; TextList want; };
    const Case cases[] = {
        {"10,20,30)", ",", false, {"10", "20", "30"}},  // last character dropped
        {"1,2,3)", ",", false, {}},                     // one-character parts are dropped
        {",10,20)", ",", false, {",10", "20"}},         // a separator at position 1 is not seen
        {"10,,20)", ",", false, {"10", ",20"}},  // the search restarts one after the separator
        {"abc", ",", false, {"ab"}},                    // no separator: tail without last char
        {"ab", ",", false, {}},
        {"10,20,30", ",", true, {"10,", "20,", "30"}},   // keep: parts end with their separator
        {"a::bbb::cccc", "::", false, {"bbb", "ccc"}},   // "a" is not longer than "::"
        {"a::bb::ccc", "::", false, {}},
        {"", ",", false, {}},
    };
    for (const auto& c : cases) {
        TextList list{"stale"};
        TextSplit::SplitKeep(c.text, c.sep, list, c.keep);
        EXPECT_EQ(list, c.want) << c.text << " keep=" << c.keep;
    }
}

TEST(TextSplitTest, SplitAllKeepsEveryPart) {
    struct Case { const char* text; TextList want; };
    const Case cases[] = {
        {"a,b,c)", {"a", "b", "c"}},
        {"a,,b)", {"a", ",b"}},   // the search restarts one after the separator
        {",a)", {",a"}},          // a separator at position 1 is not seen
        {"a,", {"a"}},            // b = 3 is past the length 2: no tail
        {"ab,c", {"ab", ""}},     // b = length: the tail is empty but appended
        {"ab", {"a"}},
        {"a", {""}},              // text length >= b: the tail (length 0) is appended
    };
    for (const auto& c : cases) {
        TextList list{"stale"};
        TextSplit::SplitAll(c.text, ",", list);
        EXPECT_EQ(list, c.want) << c.text;
    }
}

TEST(TextSplitTest, SplitAnyWithSetOrderAndMaximum) {
    struct Case { const char* text; const char* set; std::size_t max; TextList want; };
    const Case cases[] = {
        {"a,b,c", ",", 0, {"a", "b", "c"}},
        {"a,,c", ",", 0, {"a", "", "c"}},
        {",a,", ",", 0, {"", "a", ""}},
        {"abc", ",", 0, {"abc"}},
        {"", ",", 0, {""}},
        {"a,b,c,d", ",", 2, {"a", "b,c,d"}},
        {"a,b,c,d", ",", 3, {"a", "b", "c,d"}},
        {"a,b", ",", 1, {"a", "b"}},   // 1 never equals count + 1 after a part
        // The set's order decides: "," is looked for first while it occurs.
        {"a;b,c;d", ",;", 0, {"a;b", "c", "d"}},
    };
    for (const auto& c : cases) {
        TextList list{"stale"};
        TextSplit::SplitAny(c.text, c.set, list, c.max);
        EXPECT_EQ(list, c.want) << c.text << " max=" << c.max;
    }
}

TEST(TextSplitTest, SplitTokensTrimsApostrophesAndBlanks) {
    TextList list{"stale"};
    TextSplit::SplitTokens("'a', 'b c' ,,;' d '", ",;", list);
    EXPECT_EQ(list, (TextList{"a", "b c", "d"}));
    TextSplit::SplitTokens(",,,", ",", list);
    EXPECT_TRUE(list.empty());
    TextSplit::SplitTokens(std::string("a,b\0,c", 6), ",", list);  // stops at NUL
    EXPECT_EQ(list, (TextList{"a", "b"}));
    TextSplit::SplitTokens("x,' ',y", ",", list);
    EXPECT_EQ(list, (TextList{"x", "", "y"}));
}

TEST(TextReplaceTest, ReplaceAllDoesNotRescan) {
    EXPECT_EQ(TextReplace::ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(TextReplace::ReplaceAll("abab", "ab", "b"), "bb");
    EXPECT_EQ(TextReplace::ReplaceAll("aAa", "a", "x"), "xAx");
    EXPECT_EQ(TextReplace::ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(TextReplace::ReplaceAll("", "a", "x"), "");
}

TEST(TextReplaceTest, ReplaceSpanReplacesEveryCopyOfTheFirstSpan) {
    EXPECT_EQ(TextReplace::ReplaceSpan("x<b>1</b>y<b>1</b><b>2</b>", "<b>", "</b>", "#"), "x#y#<b>2</b>");
    EXPECT_EQ(TextReplace::ReplaceSpan("no start", "<b>", "</b>", "#"), "no start");
    EXPECT_EQ(TextReplace::ReplaceSpan("<b> no end", "<b>", "</b>", "#"), "<b> no end");
    // The end marker right after the start marker is not seen.
    EXPECT_EQ(TextReplace::ReplaceSpan("()x)", "(", ")", "#"), "#");
}

TEST(TextReplaceTest, ReplaceRangeStripTagsStripNulTrimSet) {
    EXPECT_EQ(TextReplace::ReplaceRange("abcdef", 2, 3, "XY"), "aXYef");
    EXPECT_EQ(TextReplace::ReplaceRange("abc", 4, 1, "Z"), "abcZ");

    EXPECT_EQ(TextReplace::StripTags("<b>bold</b> <i>x</i>"), "bold x");
    EXPECT_EQ(TextReplace::StripTags("a > b <c"), "a > b <c");  // ">" before "<": nothing deleted
    EXPECT_EQ(TextReplace::StripTags("a <b"), "a <b");
    // The ">" is searched from the start, so an earlier ">" blocks later tags.
    EXPECT_EQ(TextReplace::StripTags("1>2<x>"), "1>2<x>");

    EXPECT_EQ(TextReplace::StripNul(std::string("a\0b\0", 4)), "ab");

    EXPECT_EQ(TextReplace::TrimSet("' 'a b' '", "' "), "a b");
    EXPECT_EQ(TextReplace::TrimSet("''''", "'"), "");
    EXPECT_EQ(TextReplace::TrimSet(std::string("'a'\0'b'", 7), "'"), "a");  // NUL-terminated
}

TEST(TextEscapeTest, EscapeUrlByteClasses) {
    EXPECT_EQ(TextEscape::EscapeUrl(" "), "%20");
    EXPECT_EQ(TextEscape::EscapeUrl(W("ж")), "%E6");
    EXPECT_EQ(TextEscape::EscapeUrl("http://a/b:c?d=e&f"), "http://a/b:c?d=e&f");
    EXPECT_EQ(TextEscape::EscapeUrl("[\\]^_"), "%5B%5C%5D%5E_");
    EXPECT_EQ(TextEscape::EscapeUrl("#%';<>`"), "%23%25%27%3B%3C%3E%60");
    EXPECT_EQ(TextEscape::EscapeUrl("z{|}~\x7f"), "z%7B%7C%7D%7E%7F");
    EXPECT_EQ(TextEscape::EscapeUrl(std::string("\x01\0\t", 3)), std::string("%01\0%09", 7));  // NUL copied
    EXPECT_EQ(TextEscape::EscapeUrl("!\"$()*+,-./09=@AZ"), "!\"$()*+,-./09=@AZ");
}

TEST(TextEscapeTest, EscapeAllQueryValueAndSpaces) {
    EXPECT_EQ(TextEscape::EscapeAll(W("aZ9 -ж")), "aZ9%20%2D%E6");
    EXPECT_EQ(TextEscape::EscapeAll(std::string("a\0", 2)), std::string("a\0", 2));

    EXPECT_EQ(TextEscape::EscapeQueryValue("a&b#c+d/e f?g%h=i"), "a%26b%23c%2Bd%2Fe%20f%3Fg%25h=i");

    EXPECT_EQ(TextEscape::EncodeSpaces("5% of 10%+x#?"), "5%25%20of%2010%%2Bx%23%3F");  // only the first %
    EXPECT_EQ(TextEscape::DecodeSpaces("a%20b%2Bc%23d%3Fe%25f%2520"), "a b+c#d?e%f%20");
    // Round trip of a name with one percent sign.
    const std::string name = "set 50% +1 #2?";
    EXPECT_EQ(TextEscape::DecodeSpaces(TextEscape::EncodeSpaces(name)), name);
}

TEST(TextNumbersTest, ReadDecimalIsLenientAndLocaleIndependent) {
    struct Case { const char* text; double want; };
    const Case cases[] = {
        {"2,5", 2.5}, {"2.5", 2.5}, {" 3.75abc", 3.75}, {"-1,25", -1.25}, {"+4", 4},
        {"abc", -1}, {"", -1}, {",5", 0.5}, {"1e2", 100},
    };
    // A decimal comma locale must not change what is read.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextNumbers::ReadDecimal(c.text, -1), c.want) << c.text;
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_DOUBLE_EQ(TextNumbers::ReadDecimal("2,5", 0), 2.5);
    EXPECT_DOUBLE_EQ(TextNumbers::ReadDecimal("abc", 0), 0);
}

TEST(TextNumbersTest, ReadDecimalOverflowShowsWarningAndGivesDefault) {
    qv::MessageBoxCapture capture;
    EXPECT_DOUBLE_EQ(TextNumbers::ReadDecimal("1e999", 7), 7);
    ASSERT_EQ(capture.Boxes().size(), 1u);
    EXPECT_NE(capture.Boxes()[0].text.find("Cannot convert to float: 1e999"), std::string::npos);
    EXPECT_DOUBLE_EQ(TextNumbers::ReadDecimal("1,5", 7), 1.5);
    EXPECT_EQ(capture.Boxes().size(), 1u);
}

TEST(TextNumbersTest, StrictAndSlashNumbers) {
    int v = 0;
    EXPECT_TRUE(TextNumbers::StrictInt(" -12", v));
    EXPECT_EQ(v, -12);
    EXPECT_FALSE(TextNumbers::StrictInt("12 ", v));
    EXPECT_FALSE(TextNumbers::StrictInt("1x", v));
    EXPECT_FALSE(TextNumbers::StrictInt("", v));
    EXPECT_FALSE(TextNumbers::StrictInt("-", v));
    EXPECT_FALSE(TextNumbers::StrictInt("99999999999", v));

    struct Case { const char* text; int before; int after; };
    const Case cases[] = {
        {"120/250", 120, 250},
        {"  120/250  ", 120, 0},     // after: "250  " is not an integer
        {"120 /250", 0, 250},        // before: "120 " is not an integer
        {"5/1234567", 5, 12345},     // only 5 characters after the slash
        {"5/12a", 5, 0},
        {"120", 0, 0},
        {"x/7", 0, 7},
        {"/", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextNumbers::NumberBeforeSlash(c.text), c.before) << c.text;
        EXPECT_EQ(TextNumbers::NumberAfterSlash(c.text), c.after) << c.text;
    }
}

TEST(TextNumbersTest, ReadRangeRules) {
    struct Case { const char* text; int low; int high; };
    const Case cases[] = {
        {"", 0, 21}, {"   ", 0, 21},
        {"5-10", 5, 10}, {" 5 - 10 ", 5, 10},
        {"5-", 5, 5}, {"-10", 10, 10},     // one side: both get the larger
        {"x-y", 0, 21}, {"-", 0, 21},
        {"7", 7, 7}, {"7abc", 7, 7}, {"abc", 0, 21},
        {"12-3", 12, 3},                    // not reordered
    };
    for (const auto& c : cases) {
        int low = -5, high = -5;
        TextNumbers::ReadRange(c.text, low, high);
        EXPECT_EQ(low, c.low) << c.text;
        EXPECT_EQ(high, c.high) << c.text;
    }
}

TEST(TextNumbersTest, RandomAndLetterText) {
    const std::string r = TextNumbers::RandomText();
    ASSERT_EQ(r.size(), 12u);
    EXPECT_EQ(r.substr(0, 2), "0.");
    EXPECT_EQ(TextNumbers::LetterText('A'), "A");
    EXPECT_EQ(TextNumbers::LetterText('\0'), std::string(1, '\0'));
}
