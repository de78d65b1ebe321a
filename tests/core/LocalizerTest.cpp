/*
 * Checks how CLocalizer reads its numbered-string text: lines of number=value, with # comments,
 * escape sequences, backslash continuations, quotes around keys and values, trailing blanks and CR
 * cut, and lines cut at a fixed length. Each test loads with LoadText or LoadFile and reads back
 * by number with Text, Has and Count, or by raw key through Entries. Each load starts from an
 * empty table, and a failed file load leaves it empty.
 */
#include <gtest/gtest.h>

#include "core/CLocalizer.h"
#include "core/Cp1251.h"
#include "core/CoreTestUtil.h"

namespace qv {
namespace {

TEST(Localizer, EscapesAndComments) {
    CLocalizer l;
    // The whole first line is a comment, so its "100=no" is never read, and the commented-out
    // second 101 is ignored; inside the quotes \n becomes a real newline and the quotes themselves
    // are removed.
    l.LoadText("# comment 100=no\n101=\"Hello\\nworld\"\n#101=other\n");
    EXPECT_EQ(l.Text(101), "Hello\nworld");
    EXPECT_FALSE(l.Has(100));
    // \042 is read as an octal escape for the double quote character, and \r gives a carriage
    // return.
    l.LoadText("1=a\\rb\\042c\\042\n");
    EXPECT_EQ(l.Text(1), "a\rb\"c\"");
}

TEST(Localizer, ContinuationKeepsTheBlankBeforeTheBackslash) {
    CLocalizer l;
    // The backslash at the line end joins the next line, and the blank before it stays, giving
    // "first " + "part".
    l.LoadText("102=first \\\npart\n");
    EXPECT_EQ(l.Text(102), "first part");
    // The comment line inside the continuation is skipped, so "a" and "b" join; "c" comes after
    // the pending text has ended, has no "=" and is dropped.
    l.LoadText("7=a\\\n# a comment between\nb\\\n  \nc\n");
    EXPECT_EQ(l.Text(7), "ab");  // the blank line ends the pending text (it has no "=")
}

TEST(Localizer, EmptyValueOrNoEqualsAddsNothing) {
    CLocalizer l;
    // An empty value, plain or as two quotes, stores no entry, a line without "=" is skipped, and
    // "=5" has an empty key; Text of a missing number is "", so only Has and Count show absence.
    l.LoadText("103=\nno equals here\n=5\n104=\"\"\n");
    EXPECT_EQ(l.Text(103), "");
    EXPECT_FALSE(l.Has(103));
    EXPECT_FALSE(l.Has(104));
    EXPECT_EQ(l.Count(), 0u);
}

TEST(Localizer, TrailingBlanksAndCrLfAreRemoved) {
    CLocalizer l;
    // Spaces, tabs and the CR of a CRLF end are cut after "text", but a blank inside closing
    // quotes survives.
    l.LoadText("5=text  \t \r\n6=\"kept \"\r\n");
    EXPECT_EQ(l.Text(5), "text");
    EXPECT_EQ(l.Text(6), "kept ");
}

TEST(Localizer, KeyAndValueEndsLoseEqualsAndQuotes) {
    CLocalizer l;
    // The quotes around the key are removed, and the value after the first "=" loses its leading
    // and trailing "=" and then its quotes, leaving a=b.
    l.LoadText("\"8\"==\"a=b\"=\n 9 =x\n");
    EXPECT_EQ(l.Text(8), "a=b");
    EXPECT_FALSE(l.Has(9));  // blanks are not stripped from the key
    // Entries is keyed by the raw key text, so " 9 " is present even though number 9 is not.
    EXPECT_EQ(l.Entries().count(" 9 "), 1u);
}

TEST(Localizer, FirstOfTwoEntriesWins) {
    CLocalizer l;
    // A later entry for the same number does not overwrite the first.
    l.LoadText("1=one\n1=uno\n");
    EXPECT_EQ(l.Text(1), "one");
}

TEST(Localizer, Windows1251AndUtf8Files) {
    CLocalizer l;
    // The same value is accepted as Windows-1251 bytes and as UTF-8; Text returns UTF-8 either
    // way, and TextCp1251 returns the Windows-1251 bytes.
    l.LoadText(Cp1251::FromUtf8("20=Имя персонажа:\n"));
    EXPECT_EQ(l.Text(20), "Имя персонажа:");
    EXPECT_EQ(l.TextCp1251(20), Cp1251::FromUtf8("Имя персонажа:"));
    l.LoadText("20=Имя\n");
    EXPECT_EQ(l.Text(20), "Имя");
}

TEST(Localizer, LongLinesAreCutLikeFgets) {
    CLocalizer l;
    const std::string value(1100, 'v');
    // Of the 1023 bytes kept, "1=" takes 2, leaving 1021 for the value; the rest of the line holds
    // no "=" and adds nothing.
    l.LoadText("1=" + value + "\n");
    EXPECT_EQ(l.Text(1).size(), 1021u);  // the first 1023 bytes of the line
    const std::string longKey(70, '9');
    // The key is kept to 63 characters, and since this load starts from an empty table, the long
    // key is the only entry that begin() can find.
    l.LoadText(longKey + "=x\n");
    EXPECT_EQ(l.Entries().begin()->first.size(), 63u);
}

TEST(Localizer, MissingFileLeavesTheTableEmpty) {
    CLocalizer l;
    l.LoadText("1=x\n");
    // The failed load returns false and also clears the entry loaded just before.
    EXPECT_FALSE(l.LoadFile("/no/such/file.lng"));
    EXPECT_EQ(l.Count(), 0u);
    EXPECT_EQ(l.Text(1), "");
}

TEST(Localizer, ShippedFileHoldsEveryNumberInUse) {
    CLocalizer l;
    // The shipped Russian file must hold every number listed below; 443 is left out of its range
    // and is not required.
    ASSERT_TRUE(l.LoadFile(test::RepoResources() + "language/QV_RUS.LNG"));
    std::vector<int> numbers = {20, 21, 140, 164, 165, 166, 167, 168, 169, 170, 172, 184, 189, 220, 226,
                                279, 280, 283, 288, 400, 401, 402, 406, 448, 449, 453, 471, 472, 473,
                                475, 476, 477, 508, 512, 520, 521, 522, 523, 540, 548};
    for (int n = 129; n <= 139; ++n) numbers.push_back(n);
    for (int n = 155; n <= 163; ++n) numbers.push_back(n);
    for (int n = 171; n <= 188; ++n) numbers.push_back(n);
    for (int n = 221; n <= 225; ++n) numbers.push_back(n);
    for (int n = 284; n <= 297; ++n) numbers.push_back(n);
    for (int n = 407; n <= 430; ++n) numbers.push_back(n);
    for (int n = 438; n <= 447; ++n) if (n != 443) numbers.push_back(n);
    for (int n = 450; n <= 452; ++n) numbers.push_back(n);
    for (int n = 460; n <= 465; ++n) numbers.push_back(n);
    for (int n = 524; n <= 528; ++n) numbers.push_back(n);
    for (int n = 4029; n <= 4039; ++n) numbers.push_back(n);
    for (int n : numbers) EXPECT_TRUE(l.Has(n)) << n;
    // The trailing blank survives, which the trimming rule above allows only inside quotes.
    EXPECT_EQ(l.Text(548), "Информация о ");
    // The value holds escaped newlines between its three parts.
    EXPECT_EQ(l.Text(164), "Одна зона\nДве зоны\nТри зоны");
}

}  // namespace
}  // namespace qv
