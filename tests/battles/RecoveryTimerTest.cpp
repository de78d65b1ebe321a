/*
 * Checks CRecoveryTimer, which counts hit points back up on ticks from a ManualEventLoop, so the
 * tests move time by hand with Advance. The fixture installs a sink that records every notice. The
 * tests read the timer's running state, captions, value and time texts, and bar colour and fill.
 * They cover starting and stopping, threshold notices, coarse speeds, unreadable input and taking
 * values from a GameSession.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battles/CRecoveryTimer.h"
#include "core/ManualEventLoop.h"
#include "model/GameSession.h"
#include "model/INoticeSink.h"

namespace qv {
namespace {

// The member initializer installs this sink while the object is built, and the destructor puts
// back the one it replaced, so notices raised during a test land in texts.
struct Notices : INoticeSink {
    std::vector<std::string> texts;
    INoticeSink* previous = SetNoticeSink(this);
    ~Notices() override { SetNoticeSink(previous); }
    void ShowNotice(const std::string& t) override { texts.push_back(t); }
};

// Declaration order builds the loop and the sink before the timer that takes the loop, and
// destroys the timer first.
struct RecoveryFixture : ::testing::Test {
    ManualEventLoop loop;
    Notices notices;
    CRecoveryTimer timer{loop};
};

TEST_F(RecoveryFixture, StartShowsValueAndFullTime) {
    int changes = 0;
    timer.onChanged = [&] { ++changes; };
    timer.Toggle();
    EXPECT_TRUE(timer.Running());
    EXPECT_FALSE(timer.EditsEnabled());
    EXPECT_EQ(timer.ButtonCaption(), "Выключить");
    EXPECT_EQ(timer.ValueText(), "0/21");
    EXPECT_EQ(timer.TimeText(), "20 м. 00 с.");
    // 1000 ticks of 1.2 s make the 20 minutes shown.
    EXPECT_EQ(timer.IntervalMs(), 1200);
    EXPECT_EQ(changes, 1);

    loop.Advance(1200);
    // At the default speed each tick adds a thousandth of the maximum: 21 / 1000 = 0.021.
    EXPECT_NEAR(timer.currentHp, 0.021, 1e-12);
    EXPECT_EQ(timer.TimeText(), "19 м. 59 с.");  // 1200 - 1.2 s, rounded
    loop.Advance(1200 * 499);
    // 500 ticks give 10.5, shown rounded as 11 of 21; half the time is left, and the 283-pixel bar
    // fills 142, which is 141.5 rounded up.
    EXPECT_NEAR(timer.currentHp, 10.5, 1e-9);
    EXPECT_EQ(timer.ValueText(), "11/21");
    EXPECT_EQ(timer.TimeText(), "10 м. 00 с.");
    EXPECT_EQ(timer.BarColour(), 0x00E1FFu);
    EXPECT_EQ(timer.BarText(), "50");
    EXPECT_EQ(timer.BarFillWidth(283), 142);
}

TEST_F(RecoveryFixture, RunsToTheEndWithThresholdNotices) {
    // Ch1 and Ch2 switch on the threshold notices; with their default thresholds they fire at 10
    // HP and at 90%, and the completion notice follows.
    timer.Ch1 = timer.Ch2 = true;
    timer.Edit1 = "20";
    timer.Edit2 = "5,5";  // the lenient reader takes a comma
    timer.Start();
    EXPECT_EQ(timer.startHp, 5.5);
    // The start value is kept as 5.5 but shown rounded, as 6.
    EXPECT_EQ(timer.ValueText(), "6/20");
    loop.Advance(1200 * 1000);
    EXPECT_FALSE(timer.Running());
    EXPECT_TRUE(timer.EditsEnabled());
    EXPECT_EQ(timer.ButtonCaption(), "Включить");
    EXPECT_EQ(timer.ValueText(), "20/20");
    EXPECT_EQ(notices.texts,
              (std::vector<std::string>{"Жизнь восстановлена\r\nдо 10 HP",
                                        "Жизнь восстановлена\r\nдо 90%",
                                        "Восстановление жизни\r\nзакончено"}));
    EXPECT_EQ(timer.BarColour(), 0x00E100u);
}

// Values jump from 90 straight to 93, so a tick that passes the 91% threshold without landing on
// it raises no notice; 40 ticks are more than enough to reach the end.
TEST_F(RecoveryFixture, CoarseTicksSkipThePercentThreshold) {
    timer.Ch1 = true;
    timer.Edit3 = "91";
    timer.speed = 3000;  // 3 % per tick: 0, 3, ..., 90, 93
    timer.Start();
    loop.Advance(1200 * 40);
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(notices.texts, std::vector<std::string>{"Восстановление жизни\r\nзакончено"});
}

// Stopping puts the value back to the start of 3 and empties the bar, and later ticks no longer
// change the value.
TEST_F(RecoveryFixture, StopRestoresStartValue) {
    timer.Edit2 = "3";
    timer.Start();
    loop.Advance(1200 * 100);
    timer.Toggle();
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(timer.ValueText(), "3/21");
    EXPECT_EQ(timer.BarFraction(), 0);
    EXPECT_EQ(timer.BarColour(), 0x0000FFu);
    const double hp = timer.currentHp;
    loop.Advance(1200 * 10);
    EXPECT_EQ(timer.currentHp, hp);
}

// A non-numeric maximum reads as 0; the fraction stays 0, and the first tick ends the count at 0
// of 0.
TEST_F(RecoveryFixture, ZeroMaximumEndsAtFirstTick) {
    timer.Edit1 = "abc";
    timer.Start();
    EXPECT_EQ(timer.maxHp, 0);
    EXPECT_EQ(timer.BarFraction(), 0);
    loop.Advance(1200);
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(timer.ValueText(), "0/0");
}

// Edit1 comes from hpMax, or from hp when hpMax is 0. Edit2 is hpShown as a whole number. Speed
// comes from hpArg3, where values below 1 become 100. The tick comes from hpArg4 in tenths of a
// second: 10 gives 1000 ms and 0 falls back to 1200.
TEST_F(RecoveryFixture, TakesDataFromGame) {
    // hp and hpMax as UpdateHP(now, max, ...) leaves them: the maximum is the character's
    // full hit points, not the current value.
    struct Case {
        double shown;
        int hp, hpMax, speed, tenths;
        double expectSpeed;
        const char* e1;
        const char* e2;
        const char* value;
        int interval;
    } cases[] = {
        {120.4, 120, 300, 250, 10, 250, "300", "120", "120/300", 1000},
        {360, 360, 360, 100, 12, 100, "360", "360", "360/360", 1200},
        {0, 0, 21, 0, 12, 100, "21", "0", "0/21", 1200},    // speed below 1 becomes 100
        {5, 5, 10, 100, 0, 100, "10", "5", "5/10", 1200},   // no interval: the default
        {5, 10, 0, 100, 12, 100, "10", "5", "5/10", 1200},  // no maximum reported: hp
    };
    for (const Case& c : cases) {
        GameSession session;
        session.hpShown = c.shown;
        session.hp = c.hp;
        session.hpMax = c.hpMax;
        session.hpArg3 = c.speed;
        session.hpArg4 = c.tenths;
        timer.TakeDataFromGame(session);
        EXPECT_EQ(timer.speed, c.expectSpeed);
        EXPECT_EQ(timer.Edit1, c.e1);
        EXPECT_EQ(timer.Edit2, c.e2);
        EXPECT_EQ(timer.ValueText(), c.value);
        timer.Start();
        EXPECT_EQ(loop.Now() >= 0, true);
        EXPECT_EQ(timer.IntervalMs(), c.interval);
        // New values while it runs: the count starts again from them.
        session.hpMax = 999;
        session.hpShown = 333;
        timer.TakeDataFromGame(session);
        EXPECT_TRUE(timer.Running());
        EXPECT_EQ(timer.Edit1, "999");
        EXPECT_EQ(timer.Edit2, "333");
        EXPECT_EQ(timer.ValueText(), "333/999");
        EXPECT_DOUBLE_EQ(timer.currentHp, 333);
        timer.Stop();
        // Stopped, the time left is that of a count from the values taken.
        session.hpShown = 999;
        timer.TakeDataFromGame(session);
        // With 999 of 999 there is nothing left to recover, so no time remains.
        EXPECT_EQ(timer.TimeText(), "00 м. 00 с.");
    }
}

}  // namespace
}  // namespace qv
