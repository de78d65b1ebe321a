/*
 * Checks the pure rules behind the Z-window: opacity from a percentage, the status text shown for
 * a tab, the new-tab toggle with its pressed state and hint, and entering character names into a
 * list without duplicates.
 */
#include <gtest/gtest.h>

#include "mainwindow/zwindow/CZWRules.h"

namespace qv {
namespace {

TEST(ZWRulesTest, AlphaFromPercent) {
    // The in-range cases fit 255 × percent / 100 rounded down, e.g. 50 → 127.5 → 127 and 99 →
    // 252.45 → 252; 150 and -5 are clamped to 255 and 0.
    const std::pair<int, int> cases[] = {{50, 127}, {1, 2}, {0, 0}, {99, 252}, {100, 255}, {150, 255}, {-5, 0}};
    for (const auto& [percent, alpha] : cases) EXPECT_EQ(CZWRules::Alpha(percent), alpha) << percent;
}

TEST(ZWRulesTest, StatusTextOfATab) {
    // An empty status shows the program name; only the exact word "Done" is translated, and
    // anything else, addresses included, shows as given.
    EXPECT_EQ(CZWRules::StatusText("", "Готово"), "Quovant III");
    EXPECT_EQ(CZWRules::StatusText("Done", "Готово"), "Готово");
    EXPECT_EQ(CZWRules::StatusText("done", "Готово"), "done");  // only the exact word
    EXPECT_EQ(CZWRules::StatusText("http://a.b/", "Готово"), "http://a.b/");
}

TEST(ZWRulesTest, NewWindowToggleRoundTrip) {
    // 1 means opening in a new tab: the toggle shows pressed with hint 477, and toggling gives 0
    // with hint 476.
    int zwNew = 1;
    EXPECT_TRUE(CZWRules::OpensInNewTab(zwNew));
    EXPECT_TRUE(CZWRules::TogglePressed(zwNew));
    EXPECT_EQ(CZWRules::ToggleHint(zwNew), 477);
    zwNew = CZWRules::Toggled(zwNew);
    EXPECT_EQ(zwNew, 0);
    EXPECT_FALSE(CZWRules::OpensInNewTab(zwNew));
    EXPECT_FALSE(CZWRules::TogglePressed(zwNew));
    EXPECT_EQ(CZWRules::ToggleHint(zwNew), 476);
    EXPECT_EQ(CZWRules::Toggled(zwNew), 1);
    // A stored value other than 0 and 1 counts as 0 and toggles to 1.
    EXPECT_FALSE(CZWRules::OpensInNewTab(7));
    EXPECT_EQ(CZWRules::Toggled(7), 1);
}

TEST(ZWRulesTest, CharacterEnteredTwiceIsListedOnce) {
    std::vector<std::string> list{"Первый"};
    // Spaces and tabs around the name are trimmed before it is returned and stored; entering it
    // again returns it but does not grow the list.
    EXPECT_EQ(CZWRules::EnterCharacter(list, "  Второй\t"), "Второй");
    EXPECT_EQ(CZWRules::EnterCharacter(list, "Второй"), "Второй");
    EXPECT_EQ(list, (std::vector<std::string>{"Первый", "Второй"}));
    // A known name keeps its place; a blank entry opens nothing and adds nothing.
    EXPECT_EQ(CZWRules::EnterCharacter(list, "Первый"), "Первый");
    EXPECT_EQ(CZWRules::EnterCharacter(list, "  "), "");
    EXPECT_EQ(list.size(), 2u);
}

}  // namespace
}  // namespace qv
