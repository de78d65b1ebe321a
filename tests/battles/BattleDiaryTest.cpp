// The battle diary in daylogs/battles.xml: adding, completing, totals, and the saved file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "battles/CBattleDiary.h"
#include "core/Cp1251.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::string W(const char* utf8) { return Cp1251::FromUtf8(utf8); }

// Unix seconds of a local date and time, so the tests hold in any time zone.
long long LocalSeconds(int year, int month, int day, int hour, int minute)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&t));
}

std::string LogId(int year, int month, int day, int hour = 12, int minute = 0)
{
    return std::to_string(LocalSeconds(year, month, day, hour, minute)) + ".73012";
}

class BattleDiaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::path(QV_BINARY_DIR) / "battle-diary-test" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "daylogs");
        ASSERT_TRUE(diary_.Open(dir_.string()));
    }
    std::string FileText()
    {
        std::ifstream in(dir_ / "daylogs" / "battles.xml", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir_;
    CBattleDiary diary_;
};

TEST_F(BattleDiaryTest, NewYearBattleCreatesTheDateElements)
{
    diary_.Record(W("Странник"), LogId(2014, 1, 1), "120", "350", "-120", "", 3);
    const pugi::xml_node b =
        diary_.Root().select_node("year[@id='2014']/month[@id='1']/day[@id='1']/battle").node();
    ASSERT_TRUE(b);
    EXPECT_EQ(std::string(b.attribute("pers").value()), "Странник");
    EXPECT_EQ(b.attribute("city").as_int(), 3);
    EXPECT_EQ(std::string(b.attribute("expa").value()), "120");
    EXPECT_EQ(std::string(b.attribute("win").value()), "-");
    EXPECT_EQ(diary_.InProgress(), b);
}

TEST_F(BattleDiaryTest, SameDaySharesOneDayElement)
{
    diary_.Record("A", LogId(2015, 6, 7, 10), "1", "1", "1", "", 0);
    diary_.Record("A", LogId(2015, 6, 7, 18), "1", "1", "1", "", 0);
    diary_.Record("A", LogId(2015, 6, 8, 9), "1", "1", "1", "", 0);
    EXPECT_EQ(diary_.Root().select_nodes("year").size(), 1u);
    EXPECT_EQ(diary_.Root().select_nodes("year/month/day").size(), 2u);
    EXPECT_EQ(diary_.Root().select_nodes("year/month/day[@id='7']/battle").size(), 2u);
}

TEST_F(BattleDiaryTest, ExperienceAndUnreadableIds)
{
    const struct {
        const char* expa;
        const char* stored;
    } cases[] = {{"-120", "120"}, {"35", "35"}, {"lots", "0"}, {"", "0"}};
    for (const auto& c : cases) {
        diary_.Record("A", LogId(2016, 2, 3), "0", "0", c.expa, "", 0);
        ASSERT_TRUE(diary_.InProgress());
        EXPECT_EQ(std::string(diary_.InProgress().attribute("expa").value()), c.stored) << c.expa;
    }
    const std::string before = [&] {
        std::ostringstream ss;
        diary_.Root().print(ss);
        return ss.str();
    }();
    diary_.Record("A", "notanumber.1", "0", "0", "1", "", 0);
    diary_.Record("A", ".5", "0", "0", "1", "", 0);
    std::ostringstream after;
    diary_.Root().print(after);
    EXPECT_EQ(after.str(), before);
}

TEST_F(BattleDiaryTest, CompletingSetsTheOutcomeOnce)
{
    const struct {
        const char* expa;
        const char* outcome;
        const char* win;
    } cases[] = {{"35", "no", "yes"}, {"0", "no", "no"}, {"0", "Ничья", "Ничья"}};
    for (const auto& c : cases) {
        diary_.Record("A", LogId(2017, 3, 4), "10", "20", c.expa, "", 0);
        const pugi::xml_node b = diary_.InProgress();
        diary_.Record("", "", "", "", "", W(c.outcome), 0);
        EXPECT_EQ(std::string(b.attribute("win").value()), c.win);
        EXPECT_FALSE(diary_.InProgress());
        // Completing again with nothing in progress changes nothing.
        diary_.Record("", "", "", "", "", "other", 0);
        EXPECT_EQ(std::string(b.attribute("win").value()), c.win);
    }
}

TEST_F(BattleDiaryTest, TotalsAndRows)
{
    diary_.Record("A", LogId(2018, 5, 1, 9, 5), "100", "40", "10", "", 2);
    diary_.Record("", "", "", "", "", "no", 0);  // won: expa 10
    diary_.Record("A", LogId(2018, 5, 1, 11, 30), "50", "60", "0", "", 2);
    diary_.Record("", "", "", "", "", "no", 0);
    diary_.Record("A", LogId(2018, 5, 2), "7", "8", "5", "", 2);  // still running
    diary_.Record("A", LogId(2019, 1, 1), "1000", "1000", "1000", "", 2);

    const pugi::xml_node year = diary_.Root().select_node("year[@id='2018']").node();
    const auto t = CBattleDiary::TotalsOf(year);
    EXPECT_EQ(t.damage, 157);
    EXPECT_EQ(t.hp, 108);
    EXPECT_EQ(t.wins, 1);
    EXPECT_EQ(t.losses, 1);
    EXPECT_EQ(t.expa, 15);
    EXPECT_EQ(CBattleDiary::TotalsOf(diary_.Root()).damage, 1157);

    const auto rows =
        CBattleDiary::RowsOf(year.select_node("month[@id='5']/day[@id='1']").node());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].caption, "01.05.2018 09:05");
    EXPECT_EQ(rows[0].state, 2);
    EXPECT_EQ(rows[1].caption, "01.05.2018 11:30");
    EXPECT_EQ(rows[1].state, 1);
    EXPECT_EQ(rows[1].city, 2);
    EXPECT_EQ(CBattleDiary::LogAddress(rows[0].battle, "capitalcity.arenagame.com"),
              "http://capitalcity.arenagame.com/logs.pl?log=" + LogId(2018, 5, 1, 9, 5));
    EXPECT_EQ(CBattleDiary::AnalysisAddress(rows[0].battle, "capitalcity.arenagame.com"),
              "http://capitalcity.arenagame.com/logs.pl?analiz=" + LogId(2018, 5, 1, 9, 5));
}

TEST_F(BattleDiaryTest, SavedFileRoundTrip)
{
    diary_.Record(W("Странник"), LogId(2020, 12, 31), "12", "34", "56", "", 1);
    diary_.Record("", "", "", "", "", "no", 0);
    ASSERT_TRUE(diary_.Save());
    const std::string bytes = FileText();
    EXPECT_NE(bytes.find("encoding=\"windows-1251\""), std::string::npos);
    EXPECT_NE(bytes.find(W("Странник")), std::string::npos);  // stored as windows-1251
    EXPECT_EQ(fs::status(dir_ / "daylogs" / "battles.xml").permissions() &
                  (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);

    CBattleDiary again;
    ASSERT_TRUE(again.Open(dir_.string()));
    const pugi::xml_node b = again.Root().select_node("year/month/day/battle").node();
    ASSERT_TRUE(b);
    EXPECT_EQ(std::string(b.attribute("pers").value()), "Странник");
    EXPECT_EQ(std::string(b.attribute("win").value()), "yes");
    EXPECT_EQ(std::string(b.attribute("id").value()), LogId(2020, 12, 31));
    EXPECT_FALSE(again.InProgress());
}

}  // namespace
}  // namespace qv
