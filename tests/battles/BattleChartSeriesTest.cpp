// The battle diary's series over days, against the diary's own totals.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "battles/CBattleChartSeries.h"
#include "battles/CBattleDiary.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using Date = CBattleChartSeries::Date;

std::string LogId(int year, int month, int day, int hour) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return std::to_string(static_cast<long long>(std::mktime(&t))) + ".100";
}

class BattleChartSeriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(QV_BINARY_DIR) / "battle-chart-test" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "daylogs");
        ASSERT_TRUE(diary_.Open(dir_.string()));
    }
    // One finished battle: "yes" needs experience above 0; other outcomes keep their text.
    void Battle(int y, int m, int d, int hour, const char* damage, const char* expa, const char* outcome) {
        diary_.Record("Лучник", LogId(y, m, d, hour), damage, "360", expa, "", 1);
        diary_.Record("", "", "", "", "", outcome, 1);
    }
    fs::path dir_;
    CBattleDiary diary_;
};

TEST_F(BattleChartSeriesTest, EachDayIsTheDiarysTotalsOfThatDay) {
    Battle(2025, 2, 27, 10, "120", "35", "yes");
    Battle(2025, 2, 27, 11, "80", "0", "no");
    Battle(2025, 2, 27, 12, "40", "0", "draw");
    Battle(2025, 3, 1, 9, "300", "50", "yes");
    Battle(2025, 3, 1, 10, "10", "0", "no");
    // Still running: counted in neither wins, losses nor draws, but a battle of its day.
    diary_.Record("Лучник", LogId(2025, 3, 1, 23), "5", "360", "0", "", 1);

    const auto series = CBattleChartSeries::Series(diary_.Root(), {2025, 2, 26}, {2025, 3, 2});
    ASSERT_EQ(series.size(), 5u);  // 26, 27, 28 February, 1 and 2 March (2025 is no leap year)
    struct Expect {
        Date date;
        int wins, losses, draws, running;
        long long expa, damage;
    } expected[] = {
        {{2025, 2, 26}, 0, 0, 0, 0, 0, 0},    {{2025, 2, 27}, 1, 1, 1, 0, 35, 240}, {{2025, 2, 28}, 0, 0, 0, 0, 0, 0},
        {{2025, 3, 1}, 1, 1, 0, 1, 50, 315}, {{2025, 3, 2}, 0, 0, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < series.size(); ++i) {
        SCOPED_TRACE(expected[i].date.Text());
        EXPECT_EQ(series[i].date, expected[i].date);
        EXPECT_EQ(series[i].wins, expected[i].wins);
        EXPECT_EQ(series[i].losses, expected[i].losses);
        EXPECT_EQ(series[i].draws, expected[i].draws);
        EXPECT_EQ(series[i].running, expected[i].running);
        // A day with experience or damage plotted has battles to count.
        if (series[i].expa > 0 || series[i].damage > 0) {
            EXPECT_GT(series[i].Battles(), 0);
        }
        EXPECT_EQ(series[i].expa, expected[i].expa);
        EXPECT_EQ(series[i].damage, expected[i].damage);
    }
    // Over the diary's whole span the series add up to the diary's totals of the root.
    Date first, last;
    ASSERT_TRUE(CBattleChartSeries::Span(diary_.Root(), first, last));
    EXPECT_EQ(first, (Date{2025, 2, 27}));
    EXPECT_EQ(last, (Date{2025, 3, 1}));
    const CBattleDiary::Totals all = CBattleDiary::TotalsOf(diary_.Root());
    long long wins = 0, losses = 0, expa = 0, damage = 0;
    for (const auto& d : CBattleChartSeries::Series(diary_.Root(), first, last)) {
        wins += d.wins;
        losses += d.losses;
        expa += d.expa;
        damage += d.damage;
    }
    EXPECT_EQ(wins, all.wins);
    EXPECT_EQ(losses, all.losses);
    EXPECT_EQ(expa, all.expa);
    EXPECT_EQ(damage, all.damage);
}

TEST_F(BattleChartSeriesTest, RangesThatGiveNothingOrAreCut) {
    Battle(2024, 12, 31, 20, "10", "5", "yes");
    Battle(2025, 1, 1, 1, "20", "5", "yes");
    // Across the year's end, a leap year's 29 February, and a range outside the diary.
    EXPECT_EQ(CBattleChartSeries::Series(diary_.Root(), {2024, 12, 31}, {2025, 1, 1}).size(), 2u);
    EXPECT_EQ(CBattleChartSeries::Series(diary_.Root(), {2024, 2, 28}, {2024, 3, 1}).size(), 3u);
    EXPECT_EQ(CBattleChartSeries::Series(diary_.Root(), {2023, 1, 1}, {2023, 1, 3})[1].Battles(), 0);
    // Reversed or impossible dates give no points.
    EXPECT_TRUE(CBattleChartSeries::Series(diary_.Root(), {2025, 1, 2}, {2025, 1, 1}).empty());
    EXPECT_TRUE(CBattleChartSeries::Series(diary_.Root(), {2025, 2, 29}, {2025, 3, 1}).empty());
    EXPECT_TRUE(CBattleChartSeries::Series(diary_.Root(), {2025, 4, 31}, {2025, 5, 1}).empty());
    // A very long range stops after its limit.
    EXPECT_EQ(static_cast<long>(CBattleChartSeries::Series(diary_.Root(), {1970, 1, 1}, {2025, 1, 1}).size()),
              CBattleChartSeries::kMaxDays);
}

TEST(BattleChartSeriesEmpty, AnEmptyDiaryHasNoSpan) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("base");
    // A day element without battles (left by a deletion) is no span either.
    root.append_child("year").append_attribute("id") = "2025";
    Date first, last;
    EXPECT_FALSE(CBattleChartSeries::Span(root, first, last));
}

TEST(BattleChartSeriesDates, DayNumbersRoundTrip) {
    for (const Date d : {Date{1970, 1, 1}, Date{2000, 2, 29}, Date{2024, 12, 31}, Date{2100, 3, 1}})
        EXPECT_EQ(Date::FromDayNumber(d.DayNumber()), d) << d.Text();
    EXPECT_EQ((Date{1970, 1, 2}).DayNumber(), 1);
    EXPECT_EQ((Date{2000, 3, 1}).DayNumber() - (Date{2000, 2, 28}).DayNumber(), 2);
    EXPECT_EQ((Date{2025, 3, 1}).Text(), "01.03.2025");
}

}  // namespace
}  // namespace qv
