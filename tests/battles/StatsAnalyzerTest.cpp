// Battle-log statistics over fixture statistics pages (Windows-1251, fictional fighters).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "battles/CBattleData.h"
#include "battles/CStatsAnalyzer.h"
#include "core/Cp1251.h"

namespace qv {
namespace {

// Binary mode keeps the page's Windows-1251 bytes as they are. A missing file fails the
// expectation with its name and yields an empty page.
std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(QV_FIXTURES_DIR) + "/battles/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Tests are written in UTF-8, while ParseLog and the analyzer work on Windows-1251 bytes, so
// logins and replacement texts pass through FromUtf8.
std::string W(const char* utf8) { return Cp1251::FromUtf8(utf8); }

using Flags = CBattleData::ZoneFlags;

// Expected results for one login on one page; when counted is false ParseLog must reject the page,
// and the other fields go unchecked.
struct ParseCase {
    const char* file;
    const char* login;
    bool counted;
    const char* totalsName;
    float hpLeft, hpMax;
    int win;
    float krit, uvert;
    int cell4Total;
    float cell5, cell6, cell7, duration;
    std::vector<Flags> attacks;
    std::vector<Flags> blocks;
};

class ParseLogTest : public ::testing::TestWithParam<ParseCase> {};

// ASSERT stops the case when acceptance differs, so field checks never run on a page read the
// wrong way.
TEST_P(ParseLogTest, ReadsTheCharactersNumbers)
{
    const ParseCase& c = GetParam();
    CBattleData d;
    ASSERT_EQ(d.ParseLog(W(c.login), Fixture(c.file)), c.counted);
    if (!c.counted)
        return;
    EXPECT_EQ(Cp1251::ToUtf8(d.TotalsName), c.totalsName);
    EXPECT_FLOAT_EQ(d.HpLeft, c.hpLeft);
    EXPECT_FLOAT_EQ(d.HpMax, c.hpMax);
    EXPECT_EQ(d.Win, c.win);
    EXPECT_FLOAT_EQ(d.KritRatio, c.krit);
    EXPECT_FLOAT_EQ(d.UvertRatio, c.uvert);
    EXPECT_EQ(d.Cell4Total, c.cell4Total);
    EXPECT_FLOAT_EQ(d.Cell5Value, c.cell5);
    EXPECT_FLOAT_EQ(d.Cell6Value, c.cell6);
    EXPECT_FLOAT_EQ(d.Cell7Value, c.cell7);
    EXPECT_FLOAT_EQ(d.Duration, c.duration);
    EXPECT_EQ(d.AttackRounds, c.attacks);
    EXPECT_EQ(d.BlockRounds, c.blocks);
}

// Each round is five per-zone marks: z1 to z5 mark one zone, z12 and z34 mark two, and none marks
// nothing.
const Flags z1{1, 0, 0, 0, 0}, z2{0, 1, 0, 0, 0}, z3{0, 0, 1, 0, 0}, z4{0, 0, 0, 1, 0},
    z5{0, 0, 0, 0, 1}, none{0, 0, 0, 0, 0}, z12{1, 1, 0, 0, 0}, z34{0, 0, 1, 1, 0};

// Both pages are read once for each fighter, so only the login decides which rows are taken.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ParseLogTest,
    ::testing::Values(
        // Winner; an exchange without an attack is skipped, an empty block column is kept.
        ParseCase{"battle_won.html", "Странник", true, "Странник", 350, 1200, 1, 0.25f, 0.25f,
                  20, 120, 95.5f, 3, 3.5f, {z1, z1, z3}, {z12, z34, none, z12}},
        // Hit points 0 in red font, side without survivors: lost.
        ParseCase{"battle_lost.html", "Странник", true, "Странник", 0, 1200, 0, 0.5f, 0.25f, 24,
                  80, 70.3f, 0, 4.5f, {z4, z2, z3, z1, z4}, {z1, z2, z3, z4, z5, z5}},
        // The opponent read from the same page (its rows come second).
        ParseCase{"battle_won.html", "Бродяга", true, "Бродяга", 0, 1100, 0, 0.2f, 0.1f, 20, 95,
                  120, 1, 3.5f, {z2, z1, z3}, {z3, z4, z2}},
        // The winner read from the loser's page.
        ParseCase{"battle_lost.html", "Ловкач", true, "Ловкач", 800, 1300, 1, 0.2f, 0.1f, 30, 200,
                  150, 2, 4.5f, {z2, z1, z3}, {z3, z4, z2}},
        // The character is not on the page: zeros, but the battle counts.
        ParseCase{"battle_others.html", "Странник", true, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {},
                  {}},
        // Cell 6 is not a number: the page is not counted.
        ParseCase{"battle_broken.html", "Странник", false, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {},
                  {}}));

// The table is 5 by 5, indexed zone * 5 + next zone with 0-based zones. Rounds 4, 2, 3, 1, 4 give
// the four transitions (3,1), (1,2), (2,0) and (0,3); the last round has no follower.
TEST(ParseLog, AttackAfterCountsZoneToNextFirstZone)
{
    CBattleData d;
    ASSERT_TRUE(d.ParseLog(W("Странник"), Fixture("battle_lost.html")));
    // Rounds: 4, 2, 3, 1, 4 (zones 1-based).
    std::array<float, 25> expected{};
    expected[3 * 5 + 1] = 1;
    expected[1 * 5 + 2] = 1;
    expected[2 * 5 + 0] = 1;
    expected[0 * 5 + 3] = 1;
    EXPECT_EQ(d.AttackAfter, expected);
}

// An empty page still counts: only Login is set, and everything read from a page stays empty or
// zero.
TEST(ParseLog, EmptyPageKeepsOnlyTheLogin)
{
    CBattleData d;
    EXPECT_TRUE(d.ParseLog("Someone", ""));
    EXPECT_EQ(d.Login, "Someone");
    EXPECT_TRUE(d.RefArg.empty());
    EXPECT_EQ(d.Duration, 0);
    EXPECT_TRUE(d.AttackRounds.empty());
}

// Each case rewrites the last occurrence of its text in the losing page, and an empty from leaves
// the page as it is. Survivors in the totals line or hit points above zero give a win, and a
// renamed totals line leaves 0.
TEST(ParseLog, WinFollowsSurvivorsOrOwnHitPoints)
{
    const std::string base = Fixture("battle_lost.html");
    struct Case {
        const char* from;
        const char* to;
        int win;
    } cases[] = {
        {"", "", 0},                                          // 0 hp, no survivors
        {"Всего [0/1]", "Всего [1/1]", 1},                    // 0 hp, side has survivors
        {"<font color=red>0</font>/1200", "15/1200", 1},     // own hit points left
        {"Всего [0/1]", "Итого [0/1]", 0},                     // no totals line at all
    };
    for (const Case& c : cases) {
        std::string page = base;
        if (*c.from) {
            const std::string from = W(c.from);
            const size_t p = page.rfind(from);
            ASSERT_NE(p, std::string::npos) << c.from;
            page.replace(p, from.size(), W(c.to));
        }
        CBattleData d;
        ASSERT_TRUE(d.ParseLog(W("Странник"), page)) << c.to;
        EXPECT_EQ(d.Win, c.win) << c.to;
    }
}

// The replaced texts are plain ASCII, so they can be found in the Windows-1251 page without
// conversion. Each case breaks one number, and any one break is enough for ParseLog to return
// false.
TEST(ParseLog, MalformedNumbersRejectThePage)
{
    const std::string base = Fixture("battle_won.html");
    const char* breaks[][2] = {
        {"[350/1200]", "[350/many]"},                            // hit points
        {"10/5/5", "10/5"},                                      // cell 4 with two numbers
        {"10/5/5", "10/x/5"},                                    // cell 4 not whole
        {"20 (<FONT COLOR=red>5</FONT>)", "2O (<FONT COLOR=red>5</FONT>)"},  // cell 3
    };
    for (const auto& b : breaks) {
        std::string page = base;
        const size_t p = page.find(b[0]);
        ASSERT_NE(p, std::string::npos) << b[0];
        page.replace(p, std::string(b[0]).size(), b[1]);
        CBattleData d;
        EXPECT_FALSE(d.ParseLog(W("Странник"), page)) << b[1];
    }
}

// The broken page is refused and not stored, so two battles remain. Krit averages (0.25 + 0.5) / 2
// = 37.5%, time (3.5 + 4.5) / 2 = 4 minutes, and damage (120 + 80) / 2 = 100.0 and (95.5 + 70.3) /
// 2 = 82.9. Attacks and Blocks list percentages per zone for each of the first three rounds, then
// over all rounds: the eight attacks hold zone 1 three times, hence 37.5. AttacksAfter gives each
// zone's share of the following zones: zone 1 is followed by zones 1, 3 and 4, a third each.
TEST(StatsAnalyzer, SummaryOverTwoBattles)
{
    CStatsAnalyzer a;
    a.Login = W("Странник");
    ASSERT_TRUE(a.AddBattle(Fixture("battle_won.html")));
    ASSERT_TRUE(a.AddBattle(Fixture("battle_lost.html")));
    EXPECT_FALSE(a.AddBattle(Fixture("battle_broken.html")));
    EXPECT_EQ(a.Battles().size(), 2u);
    EXPECT_EQ(Cp1251::ToUtf8(a.SummaryText()),
              "{Total: 2,Wins: 1,AverageTime: \"04 мин. 00 сек.\",AverageKrit: 37.5,"
              "AverageUvert: 25.0,AverageDamage: \"100.0 / 82.9\","
              "Attacks: [50.0,0.0,0.0,50.0,0.0,50.0,50.0,0.0,0.0,0.0,0.0,0.0,100.0,0.0,0.0,"
              "37.5,12.5,25.0,25.0,0.0],"
              "AttacksAfter: [33.3,0.0,33.3,33.3,0.0,0.0,0.0,100.0,0.0,0.0,100.0,0.0,0.0,0.0,"
              "0.0,0.0,100.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0],"
              "Blocks: [66.7,33.3,0.0,0.0,0.0,0.0,33.3,33.3,33.3,0.0,0.0,0.0,100.0,0.0,0.0,"
              "25.0,25.0,16.7,16.7,16.7]}");
}

// The page without the character adds a zero battle: krit (0.25 + 0) / 2 = 12.5% and time (3.5 +
// 0) / 2 = 1.75 minutes, or 1 minute 45 seconds.
TEST(StatsAnalyzer, BattleWithoutTheCharacterCountsAsZeros)
{
    CStatsAnalyzer a;
    a.Login = W("Странник");
    ASSERT_TRUE(a.AddBattle(Fixture("battle_won.html")));
    ASSERT_TRUE(a.AddBattle(Fixture("battle_others.html")));
    const std::string s = Cp1251::ToUtf8(a.SummaryText());
    EXPECT_NE(s.find("{Total: 2,Wins: 1,"), std::string::npos) << s;
    EXPECT_NE(s.find("AverageKrit: 12.5,"), std::string::npos) << s;
    EXPECT_NE(s.find("AverageTime: \"01 мин. 45 сек.\""), std::string::npos) << s;
}

// With no battles every average and percentage prints as 0.0 and the time as 00 seconds.
TEST(StatsAnalyzer, EmptyListAndClear)
{
    CStatsAnalyzer a;
    a.Login = W("Странник");
    ASSERT_TRUE(a.AddBattle(Fixture("battle_won.html")));
    a.Clear();
    EXPECT_TRUE(a.Battles().empty());
    EXPECT_EQ(Cp1251::ToUtf8(a.SummaryText()),
              "{Total: 0,Wins: 0,AverageTime: \"00 сек.\",AverageKrit: 0.0,AverageUvert: 0.0,"
              "AverageDamage: \"0.0 / 0.0\","
              "Attacks: [0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,"
              "0.0,0.0,0.0],"
              "AttacksAfter: [0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,"
              "0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0],"
              "Blocks: [0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,"
              "0.0,0.0,0.0]}");
}

// Rounds are summed by position and the result is as long as the longest battle. Round 2 is zone 3
// in both battles, so it counts 2, and round 4 exists only in the lost battle. Win 1 + 0 = 1 and
// Cell4Total 20 + 24 = 44.
TEST(StatsAnalyzer, AccumulatePadsShorterBattles)
{
    CStatsAnalyzer a;
    a.Login = W("Странник");
    ASSERT_TRUE(a.AddBattle(Fixture("battle_won.html")));   // 3 attacks, 4 block columns
    ASSERT_TRUE(a.AddBattle(Fixture("battle_lost.html")));  // 5 attacks, 6 block columns
    CBattleData acc;
    a.Accumulate(acc);
    ASSERT_EQ(acc.AttackRounds.size(), 5u);
    ASSERT_EQ(acc.BlockRounds.size(), 6u);
    EXPECT_EQ(acc.AttackRounds[2], (Flags{0, 0, 2, 0, 0}));
    EXPECT_EQ(acc.AttackRounds[4], z4);
    EXPECT_EQ(acc.Win, 1);
    EXPECT_EQ(acc.Cell4Total, 44);
}

// Minutes become text with two-digit seconds: the minutes part appears only when it is nonzero,
// padded to two digits, and hours appear unpadded from 60 minutes on; 90.75 is 1 hour, 30 minutes
// and 45 seconds.
TEST(DurationText, Forms)
{
    const struct {
        float minutes;
        const char* text;
    } cases[] = {
        {4.0f, "04 мин. 00 сек."},
        {90.75f, "1 ч. 30 мин. 45 сек."},
        {0.5f, "30 сек."},
        {0.0f, "00 сек."},
        {60.0f, "1 ч. 00 сек."},
        {125.25f, "2 ч. 05 мин. 15 сек."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp1251::ToUtf8(CStatsAnalyzer::DurationText(c.minutes)), c.text) << c.minutes;
}

}  // namespace
}  // namespace qv
