#include "model/GameSession.h"

#include <climits>
#include <cmath>

#include <gtest/gtest.h>

using qv::GameSession;

namespace {

struct HpCase {
    const char* what;
    double now, max, speed, tick;
    int hp, hpMax;
    double shown;
    int arg3, arg4;
};

}  // namespace

// What UpdateHP leaves behind is what the status bar, the recovery timer and the battle diary
// read: the rounding and the cap on the shown value matter to each.
TEST(GameSession, UpdateHpRoundsAndCapsTheShownValue) {
    const HpCase cases[] = {
        {"fractions kept in the shown value", 30.4, 120, 0, 6, 30, 120, 30.4, 0, 6},
        {"halves round away from zero", 30.5, 119.5, 1.5, 11.5, 31, 120, 30.5, 2, 12},
        {"more than the maximum is shown as the maximum", 130, 120, 100, 12, 130, 120, 120, 100, 12},
        {"negative values", -2.5, 10, -0.4, 0, -3, 10, -2.5, 0, 0},
        {"values beyond an int are clamped", 1e12, -1e12, 0, 0, INT_MAX, INT_MIN, -1e12, 0, 0},
    };
    for (const HpCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameSession s;
        s.UpdateHp(c.now, c.max, c.speed, c.tick);
        EXPECT_EQ(s.hp, c.hp);
        EXPECT_EQ(s.hpMax, c.hpMax);
        EXPECT_DOUBLE_EQ(s.hpShown, c.shown);
        EXPECT_EQ(s.hpArg3, c.arg3);
        EXPECT_EQ(s.hpArg4, c.arg4);
    }
}

TEST(GameSession, UpdateManaKeepsNoMaximumAndLeavesHitPointsAlone) {
    GameSession s;
    s.UpdateHp(50, 100, 3, 4);
    s.UpdateMana(70.6, 40, 2.4, 9.5);
    EXPECT_EQ(s.mana, 71);
    EXPECT_DOUBLE_EQ(s.manaShown, 70.6);  // not capped by the second argument
    EXPECT_EQ(s.manaArg3, 2);
    EXPECT_EQ(s.manaArg4, 10);
    EXPECT_EQ(s.hp, 50);
    EXPECT_EQ(s.hpMax, 100);
    EXPECT_DOUBLE_EQ(s.hpShown, 50);

    s.UpdateMana(std::nan(""), 0, 0, 0);  // a page that sent no number
    EXPECT_EQ(s.mana, 0);
}
