// The battle diary in daylogs/battles.xml: adding, completing, totals, and the saved file.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "battles/CBattleDiary.h"
#include "battles/CDiaryJournal.h"
#include "core/Cp1251.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A journal file of a test's own.
struct TempJournal {
    // Each journal takes the next number from a counter shared by all instances, so journals in
    // one test run never share a file. A file left from an earlier run is removed first, and the
    // destructor removes it again.
    TempJournal()
    {
        path = fs::path(QV_BINARY_DIR) / "diary-journal-test";
        fs::create_directories(path);
        path /= std::to_string(counter++) + ".journal";
        fs::remove(path);
    }
    ~TempJournal() { fs::remove(path); }
    fs::path path;
    static inline int counter = 0;
};

// Converts UTF-8 text to Windows-1251, the encoding the diary file stores.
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
    // With tm_isdst set to -1, mktime decides whether daylight saving applies on that date; t{}
    // zeroes the seconds.
    t.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&t));
}

// A battle log id as the diary reads it: local Unix seconds, a dot and a fixed suffix. The diary
// files the battle under that local date.
std::string LogId(int year, int month, int day, int hour = 12, int minute = 0)
{
    return std::to_string(LocalSeconds(year, month, day, hour, minute)) + ".73012";
}

class BattleDiaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a folder named after itself and emptied first, so leftovers from an
        // earlier run cannot change the results.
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
    // Record takes the character, log id, damage, hp, experience, outcome and city; an empty
    // outcome starts a battle.
    diary_.Record(W("Странник"), LogId(2014, 1, 1), "120", "350", "-120", "", 3);
    const pugi::xml_node b =
        diary_.Root().select_node("year[@id='2014']/month[@id='1']/day[@id='1']/battle").node();
    ASSERT_TRUE(b);
    // The tree in memory holds UTF-8, although the file on disk is Windows-1251.
    EXPECT_EQ(std::string(b.attribute("pers").value()), "Странник");
    EXPECT_EQ(b.attribute("city").as_int(), 3);
    EXPECT_EQ(std::string(b.attribute("expa").value()), "120");
    // A battle that has just started has win "-" and is the one in progress.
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
    // Ids whose part before the dot is not a number, or is empty, are ignored: the printed tree
    // stays as it was.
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
    } cases[] = {{"35", "no", "yes"}, {"0", "no", "no"}, {"0", "Ничья", "Ничья"},
                 // Experience a loss cost: kept without its sign, no win.
                 {"-35", "no", "no"}};
    for (const auto& c : cases) {
        diary_.Record("A", LogId(2017, 3, 4), "10", "20", c.expa, "", 0);
        const pugi::xml_node b = diary_.InProgress();
        // A completion call passes empty fields except the outcome, which goes to the battle in
        // progress.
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
    // For 2018 only: damage 100+50+7=157, hp 40+60+8=108, experience 10+0+5=15. The running battle
    // counts in these sums but in neither wins nor losses, and the 2019 battle is outside the
    // year.
    const auto t = CBattleDiary::TotalsOf(year);
    EXPECT_EQ(t.damage, 157);
    EXPECT_EQ(t.hp, 108);
    EXPECT_EQ(t.wins, 1);
    EXPECT_EQ(t.losses, 1);
    EXPECT_EQ(t.expa, 15);
    // Over the whole diary, the 2019 battle adds 1000: 157+1000=1157.
    EXPECT_EQ(CBattleDiary::TotalsOf(diary_.Root()).damage, 1157);

    const auto rows =
        CBattleDiary::RowsOf(year.select_node("month[@id='5']/day[@id='1']").node());
    ASSERT_EQ(rows.size(), 2u);
    // A row's caption is the local time of its log id as dd.mm.yyyy hh:mm. Here the won battle has
    // state 2 and the lost one state 1.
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
    // The saved file gives no rights to group or others.
    EXPECT_EQ(fs::status(dir_ / "daylogs" / "battles.xml").permissions() &
                  (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);

    CBattleDiary again;
    // A second diary opened on the same folder reads the saved file; the battle was completed, so
    // nothing is in progress.
    ASSERT_TRUE(again.Open(dir_.string()));
    const pugi::xml_node b = again.Root().select_node("year/month/day/battle").node();
    ASSERT_TRUE(b);
    EXPECT_EQ(std::string(b.attribute("pers").value()), "Странник");
    EXPECT_EQ(std::string(b.attribute("win").value()), "yes");
    EXPECT_EQ(std::string(b.attribute("id").value()), LogId(2020, 12, 31));
    EXPECT_FALSE(again.InProgress());
}

// ---- the journal ----------------------------------------------------------------------------

std::string Printed(pugi::xml_node node)
{
    // Prints a node with pugixml's default formatting, so that two trees can be compared as text.
    std::ostringstream ss;
    node.print(ss);
    return ss.str();
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST(DiaryJournal, FieldsComeBackAsWrittenWhateverTheyHold)
{
    // The fields include tabs, line feeds, carriage returns, backslashes, empty fields and a line
    // with a single empty field; escaping must keep each written line to exactly one line feed and
    // give every field back unchanged.
    const std::vector<std::vector<std::string>> lines = {
        {"add", "2014", "1", "1", "Странник", "1388570400.73012", "3", "12", "34", "56"},
        {"end", "a\tb", "line\nfeed\r", "back\\slash\\t"},
        {"x", "", "\\", "\t\n"},
        {""},
    };
    TempJournal t;
    std::string bytes;
    for (const auto& l : lines) {
        const std::string line = CDiaryJournal::Line(l);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        bytes += line;
    }
    WriteBytes(t.path, bytes);
    EXPECT_EQ(CDiaryJournal::Read(t.path.string()), lines);
}

TEST(DiaryJournal, ReadingStopsAtTheFirstDamagedLine)
{
    const std::string a = CDiaryJournal::Line({"add", "1"});
    const std::string b = CDiaryJournal::Line({"add", "2"});
    std::string badSum = b;
    // A line starts with its checksum, so flipping its first character between '0' and '1' damages
    // only the sum.
    badSum[0] = badSum[0] == '0' ? '1' : '0';
    std::string badBody = b;
    // Changes the byte just before the line feed, in the payload, so the checksum no longer
    // matches.
    badBody[badBody.size() - 2] = '9';
    const struct {
        const char* name;
        std::string bytes;
        // The number of lines that come before the first damage. An intact line after a damaged
        // one is still not read.
        size_t good;
    } cases[] = {
        {"whole", a + b, 2},
        {"cut in the payload", a + b.substr(0, b.size() - 3), 1},
        {"cut before the line feed", a + b.substr(0, b.size() - 1), 1},
        {"cut in the checksum", a + b.substr(0, 4), 1},
        {"checksum changed", a + badSum + a, 1},
        {"payload changed", a + badBody + a, 1},
        {"zeros of a lost write", a + std::string(40, '\0'), 1},
        {"empty", "", 0},
    };
    for (const auto& c : cases) {
        TempJournal t;
        WriteBytes(t.path, c.bytes);
        EXPECT_EQ(CDiaryJournal::Read(t.path.string()).size(), c.good) << c.name;
        // Opened for appending, the damaged tail goes and a new line follows the good ones.
        CDiaryJournal j;
        ASSERT_TRUE(j.Open(t.path.string())) << c.name;
        ASSERT_TRUE(j.Append({"new"})) << c.name;
        const auto lines = CDiaryJournal::Read(t.path.string());
        ASSERT_EQ(lines.size(), c.good + 1) << c.name;
        EXPECT_EQ(lines.back(), std::vector<std::string>{"new"}) << c.name;
    }
}

TEST_F(BattleDiaryTest, ARecordGoesToTheJournalAndIsReplayedAtTheNextOpen)
{
    // Saving first leaves the file holding an empty diary to compare against later.
    ASSERT_TRUE(diary_.Save());
    const std::string emptyDiary = FileText();
    diary_.Record(W("Странник"), LogId(2021, 7, 8, 20, 15), "12", "34", "0", "", 4);
    diary_.Record("", "", "", "", "", W("Ничья"), 0);
    diary_.Record("B", LogId(2021, 7, 8, 21), "1", "2", "0", "", 5);  // still running
    const std::string expected = Printed(diary_.Root());
    // The diary file was not rewritten; the changes are in the journal.
    EXPECT_EQ(FileText(), emptyDiary);
    // Three journal lines: a start, an outcome, and another start.
    EXPECT_EQ(CDiaryJournal::Read(diary_.JournalPath()).size(), 3u);

    // A run that ends without saving (a crash): the next one has every change.
    CBattleDiary next;
    ASSERT_TRUE(next.Open(dir_.string()));
    // Replayed counts the journal lines applied when the diary was opened.
    EXPECT_EQ(next.Replayed(), 3u);
    EXPECT_EQ(Printed(next.Root()), expected);
    // The second battle was still running when the first run ended, yet after the replay no battle
    // is in progress.
    EXPECT_FALSE(next.InProgress());
    // ... and has folded them into the diary, whose format is the usual one.
    EXPECT_TRUE(CDiaryJournal::Read(next.JournalPath()).empty());
    CXMLWraper file;
    ASSERT_TRUE(file.Open((dir_ / "daylogs" / "battles.xml").string()));
    EXPECT_EQ(Printed(file.root), expected);
    EXPECT_NE(FileText().find(W("Ничья")), std::string::npos);
}

TEST_F(BattleDiaryTest, AnOutcomeAfterAFoldFindsItsBattle)
{
    diary_.Record("A", LogId(2022, 1, 2), "1", "1", "0", "", 0);
    // The journal line for this outcome refers to a battle that now exists only in the diary file,
    // and the replay must find it there.
    ASSERT_TRUE(diary_.Save());  // the battle is in the diary, the journal is empty
    diary_.Record("", "", "", "", "", "no", 0);
    CBattleDiary next;
    ASSERT_TRUE(next.Open(dir_.string()));
    EXPECT_EQ(std::string(next.Root().select_node(".//battle").node().attribute("win").value()), "no");
}

TEST_F(BattleDiaryTest, ACrashBetweenWritingTheDiaryAndEmptyingTheJournalAddsNothingTwice)
{
    diary_.Record("A", LogId(2022, 3, 4), "1", "1", "5", "", 0);
    diary_.Record("", "", "", "", "", "no", 0);
    diary_.Record("A", LogId(2022, 3, 4, 13), "1", "1", "0", "", 0);
    const std::string journal = ReadBytes(diary_.JournalPath());
    ASSERT_TRUE(diary_.Save());
    // Puts the journal back as it was before the save. Replaying it on top of the saved diary must
    // not add anything twice: there are still two battles.
    WriteBytes(diary_.JournalPath(), journal);  // as if emptying it had not happened
    CBattleDiary next;
    ASSERT_TRUE(next.Open(dir_.string()));
    EXPECT_EQ(Printed(next.Root()), Printed(diary_.Root()));
    EXPECT_EQ(next.Root().select_nodes(".//battle").size(), 2u);
}

TEST_F(BattleDiaryTest, AJournalPastItsSizeIsFoldedIntoTheDiary)
{
    const std::string pers(200, 'p');  // a line of about 250 bytes
    size_t largest = 0, previous = 0;
    int folds = 0;
    // About 250 bytes per line times kFoldBytes/200 records is about 1.25 times kFoldBytes, so the
    // journal passes the limit exactly once.
    const size_t records = CBattleDiary::kFoldBytes / 200;
    for (size_t i = 0; i < records; ++i) {
        diary_.Record(pers, std::to_string(1600000000 + i * 60) + ".1", "1", "1", "1", "", 0);
        const size_t size = fs::file_size(diary_.JournalPath());
        largest = std::max(largest, size);
        // A journal that shrank between two records was folded into the diary and emptied.
        folds += size < previous;
        previous = size;
    }
    EXPECT_EQ(folds, 1);
    // Before it is folded, the journal may pass the limit by about one line.
    EXPECT_LE(largest, CBattleDiary::kFoldBytes + 400);
    EXPECT_LT(fs::file_size(diary_.JournalPath()), CBattleDiary::kFoldBytes);
    CXMLWraper file;
    ASSERT_TRUE(file.Open((dir_ / "daylogs" / "battles.xml").string()));
    EXPECT_GT(file.root.select_nodes(".//battle").size(), 0u);
    CBattleDiary next;
    ASSERT_TRUE(next.Open(dir_.string()));
    // Every battle, from before and after the fold, is there after reopening.
    EXPECT_EQ(next.Root().select_nodes(".//battle").size(), records);
}

// A process records a burst and reports each record after Record returned; it is killed at a
// random point. Every record it reported is in the diary the next start reads.
TEST_F(BattleDiaryTest, KillDuringABurstLosesNothingAcknowledged)
{
    // A fixed seed makes the kill points the same on every run.
    std::mt19937 random(20261213);
    for (int round = 0; round < 8; ++round) {
        fs::remove_all(dir_ / "daylogs");
        fs::create_directories(dir_ / "daylogs");
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child reports each index only after Record has returned, and it runs until it is
        // killed.
        if (child == 0) {
            ::close(pipeFds[0]);
            CBattleDiary diary;
            if (!diary.Open(dir_.string()))
                ::_exit(2);
            for (uint32_t i = 0;; ++i) {
                diary.Record("A", std::to_string(1600000000 + i * 60) + ".7", "1", "2", "3", "", 0);
                if (::write(pipeFds[1], &i, sizeof i) != sizeof i)
                    ::_exit(3);
            }
        }
        ::close(pipeFds[1]);
        // The kill comes after between 1 and 4000 reports.
        const int wanted = std::uniform_int_distribution<int>(1, 4000)(random);
        uint32_t acknowledged = 0, value = 0;
        int seen = 0;
        while (seen < wanted && ::read(pipeFds[0], &value, sizeof value) == sizeof value) {
            // One past the last index read is the number of records reported.
            acknowledged = value + 1;
            ++seen;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Drains the reports sent before the kill landed. The parent closed its write end earlier,
        // so once the child is dead the read hits end of file and the loop ends.
        while (::read(pipeFds[0], &value, sizeof value) == sizeof value)
            acknowledged = value + 1;  // reported before the kill landed
        ::close(pipeFds[0]);
        // The child must have died by the signal, not exited with 2 or 3 after a failed open or
        // write.
        ASSERT_TRUE(WIFSIGNALED(status)) << round;

        CBattleDiary next;
        ASSERT_TRUE(next.Open(dir_.string()));
        std::set<std::string> ids;
        for (const pugi::xpath_node& b : next.Root().select_nodes(".//battle"))
            ids.insert(b.node().attribute("id").value());
        for (uint32_t i = 0; i < acknowledged; ++i)
            ASSERT_TRUE(ids.count(std::to_string(1600000000 + i * 60) + ".7"))
                << "round " << round << ": record " << i << " of " << acknowledged << " lost";
        // At most one record beyond those reported: the one under way when the kill landed may
        // have reached the journal before its report was sent.
        EXPECT_LE(ids.size(), acknowledged + 1u) << round;
    }
}

}  // namespace
}  // namespace qv
