/*
 * Tests the chat log and its helpers. They cover naming the day file at UTC+3, reading the time
 * from a line's leading date tag, which lines Append writes according to time order, and
 * continuing an existing day file. They also cover the viewer's year/month/day tree and per-day
 * script, and the chat buffer that keeps the newest fifty texts. ChatLogTest gives each test a
 * fresh folder under the build directory, named after the test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ChatTestSupport.h"
#include "chat/CChatBuffer.h"
#include "chat/CChatLog.h"
#include "chat/CChatLogViewer.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::Cp;

// Builds a log line whose time sits in a date font tag, e.g. Line("12:34", "x") gives <font
// class=date>12:34</font> x; date2 switches to the quoted "date2" class.
std::string Line(const std::string& time, const std::string& text, bool date2 = false) {
    return std::string("<font class=") + (date2 ? "\"date2\"" : "date") + ">" + time +
           "</font> " + text;
}

// Binary mode, so newlines are compared byte for byte.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct ChatLogTest : ::testing::Test {
    fs::path dir;
    // Only the parent folder is created, so a test needing the folder makes it itself;
    // TimeRulesDecideWhatIsWritten expects CChatLog to create it.
    void SetUp() override {
        dir = fs::path(QV_BINARY_DIR) / "chatlog-test" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir.parent_path());
    }
};

// The second and third cases lie one second apart on either side of midnight at +3, so the file
// name switches from the 16th to the 17th.
TEST(ChatLogNames, FileNameAtUtcPlusThree) {
    struct Case {
        std::time_t utc;
        const char* name;
    } cases[] = {
        {1368736200, "20130516.log"},  // 2013-05-16 20:30 UTC = 23:30 at +3
        {1368737999, "20130516.log"},  // 20:59:59 UTC = 23:59:59 at +3
        {1368738000, "20130517.log"},  // 21:00 UTC = midnight at +3
        {1368799200, "20130517.log"},  // 2013-05-17 14:00 UTC
    };
    for (const Case& c : cases) EXPECT_EQ(CChatLog::FileNameFor(c.utc), c.name) << c.utc;
}

// Results come back trimmed (" 9:05 " gives "9:05") and upper-cased. When the date2 tag is empty,
// the extraction does not stop at its closing tag but runs on to the later time.
TEST(ChatLogNames, LineTime) {
    struct Case {
        std::string line;
        const char* time;
    } cases[] = {
        {Line("12:34", "x"), "12:34"},
        {Line(" 9:05 ", "x", true), "9:05"},
        {"<font class=\"date2\"></font><font class=date>01:02</font>", "</FONT><FONT CLASS=DATE>01:02"},
        {"no time at all", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CChatLog::LineTime(c.line), c.time) << c.line;
}

// The clock is fixed at 14:00 UTC on 2013-05-17, so every written line goes to 20130517.log. A
// line is written only if its time is not earlier than the last written one, and a newline inside
// the text becomes a space.
TEST_F(ChatLogTest, TimeRulesDecideWhatIsWritten) {
    CChatLog log(dir.string());
    log.clock = [] { return std::time_t(1368799200); };
    std::vector<std::string> days;
    log.onDayFile = [&](const std::string& n) { days.push_back(n); };
    struct Step {
        std::string line;
        bool written;
    } steps[] = {
        {Line("23:59", "a"), true},
        {Line("00:01", "b"), false},      // earlier than the last line
        {Line("23:59", "c"), true},       // the same time is written
        {Line("23:58", "d"), false},
        {"plain text", false},            // no time
        {Line("123:456", "e"), false},    // a time of six characters or more
        {Line("23:59", "f\ng"), true},    // one line
    };
    for (const Step& s : steps) EXPECT_EQ(log.Append(s.line), s.written) << s.line;
    EXPECT_EQ(ReadAll(dir / "20130517.log"),
              Line("23:59", "a") + "\n" + Line("23:59", "c") + "\n" + Line("23:59", "f g") + "\n");
    EXPECT_EQ(days.size(), 5u);  // every line with a usable time names the day's file
    struct stat st{};
    ASSERT_EQ(::stat((dir / "20130517.log").c_str(), &st), 0);
    // The day file is created readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The existing file ends with a long 12:00 line, so Append must take that as the last time: 11:59
// is refused and an equal 12:00 is accepted.
TEST_F(ChatLogTest, AppendsToExistingFileAndReadsOnlyItsTail) {
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "20130517.log", std::ios::binary);
        for (int i = 0; i < 200; ++i) out << Line("10:00", std::string(60, 'x')) << "\n";
        out << Line("12:00", std::string(400, 'y')) << "\n";  // a long last line
    }
    CChatLog log(dir.string());
    log.clock = [] { return std::time_t(1368799200); };
    EXPECT_FALSE(log.Append(Line("11:59", "old")));
    EXPECT_TRUE(log.Append(Line("12:00", "same")));
}

// DayScript takes the shown date from the file name (17/05/2013). Each line is pushed as a quoted
// string, with ' escaped as \', </ as <\/ and a backslash doubled. notes.txt stays out of the
// tree, and AddFile keeps only the name after the last backslash of a Windows path.
TEST_F(ChatLogTest, ViewerTreeAndDayScript) {
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "20130517.log", std::ios::binary);
        out << "it's <b>a</b>\\n\n" << "second\n";
    }
    std::ofstream(dir / "20121231.log") << "";
    std::ofstream(dir / "notes.txt") << "";
    CChatLogViewer viewer(dir.string());
    viewer.LoadFolder();
    viewer.AddFile("C:\\x\\chatlog\\20130518.log");
    const auto& tree = viewer.Tree();
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree.at("2013").at("05").size(), 2u);
    EXPECT_EQ(tree.at("2013").at("05").at("18"), "20130518.log");
    EXPECT_EQ(tree.at("2012").at("12").at("31"), "20121231.log");
    EXPECT_EQ(viewer.DayScript("20130517.log"),
              "document.getElementById('dat').innerHTML='17/05/2013';chatlog=new Array();"
              "chatlog.push('it\\'s <b>a<\\/b>\\\\n');chatlog.push('second');"
              "GenerateNavigation(0);");
}

// A folder that does not exist gives an empty tree rather than an error.
TEST(ChatLogViewerTest, MissingFolderGivesEmptyTree) {
    CChatLogViewer viewer("/nonexistent-chatlog-folder");
    viewer.LoadFolder();
    EXPECT_TRUE(viewer.Tree().empty());
}

// Texts are newest first and capped at fifty: after 51 adds, t1 is dropped. Choose is zero-based,
// so Choose(1) gives t50. An index past the end, or a call before a handler is set, does nothing.
TEST(ChatBufferTest, KeepsNewestFifty) {
    CChatBuffer buffer;
    for (int i = 1; i <= 51; ++i) buffer.Add("t" + std::to_string(i));
    ASSERT_EQ(buffer.Texts().size(), 50u);
    EXPECT_EQ(buffer.Texts().front(), "t51");
    EXPECT_EQ(buffer.Texts().back(), "t2");
    std::vector<std::string> chosen;
    buffer.Choose(0);  // no handler: nothing
    buffer.handler = [&](const std::string& t) { chosen.push_back(t); };
    buffer.Choose(1);
    buffer.Choose(50);  // past the end
    EXPECT_EQ(chosen, std::vector<std::string>{"t50"});
}

}  // namespace
}  // namespace qv
