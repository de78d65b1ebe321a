/*
 * Checks the keyboard-layout helper on single-byte text. The Latin and Russian key tables are
 * parallel 94-character strings. FixKeyboardLayout retypes text from one layout into the other and
 * keeps leading chat prefixes.
 */
#include "pages/KeyboardLayout.h"

#include "core/Cp1251.h"

#include <gtest/gtest.h>

#include <string>

using qv::KeyboardLayout;

namespace {

// Converts a UTF-8 literal into the single-byte encoding the tables use, so [0] of a one-letter
// result is one table byte.
std::string W(const char* utf8) { return qv::Cp1251::FromUtf8(utf8); }

}  // namespace

TEST(KeyboardLayoutTest, KeyboardTablesMatchKeyByKey) {
    ASSERT_EQ(KeyboardLayout::LatinKeys().size(), 94u);
    ASSERT_EQ(KeyboardLayout::RussianKeys().size(), 94u);
    const std::string& lat = KeyboardLayout::LatinKeys();
    const std::string& rus = KeyboardLayout::RussianKeys();
    // Each check finds a Latin key's index and reads the Russian key at that same index: backslash
    // maps to itself and '?' to a comma.
    EXPECT_EQ(rus[lat.find('q')], W("й")[0]);
    EXPECT_EQ(rus[lat.find('\\')], '\\');
    EXPECT_EQ(rus[lat.find('?')], ',');
    EXPECT_EQ(rus[lat.find('~')], W("Ё")[0]);
}

TEST(KeyboardLayoutTest, FixKeyboardLayout) {
    struct Case { const char* in; const char* want; };
    // Text is converted in either direction, e.g. ghbdtn becomes привет and back. Leading 'private
    // [name]' and 'to [name]' prefixes, even chained, are kept.
    const Case cases[] = {
        {"private [Bob] ghbdtn", "private [Bob] привет"},
        {"private [Bob] привет", "private [Bob] ghbdtn"},
        {"ghbdtn", "привет"},
        {"to [Bob] ghbdtn", "to [Bob] привет"},
        {"private [Bob] to [Ann] ghbdtn", "private [Bob] to [Ann] привет"},
        // Apostrophes: Latin "'" becomes "э"; the Russian "э" becomes "'" and is escaped.
        {"'", "э"},
        {"private [O'Neil] э", "private [O\\'Neil] \\'"},
        {"Ghbdtn? rfr ltkf", "Привет, как дела"},
        {"", ""},
    };
    // Results are converted back to UTF-8 to compare with the literals, and the input is printed
    // on failure.
    for (const auto& c : cases)
        EXPECT_EQ(qv::Cp1251::ToUtf8(KeyboardLayout::FixKeyboardLayout(W(c.in))), c.want) << c.in;
}
