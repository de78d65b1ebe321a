// The log analyzer: its states over real downloads from a loopback game server, the list
// pages with their next-page links and bot filter, and its scripts.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "battles/CLogAnalyzer.h"
#include "battles/ILogAnalyzerView.h"
#include "common/LoopbackHttpServer.h"
#include "core/Cp1251.h"
#include "core/ManualEventLoop.h"
#include "core/net/HttpSession.h"

namespace qv {
namespace {

// W turns UTF-8 literals into the CP1251 text used by the pages and the analyzer; U turns recorded
// CP1251 back to UTF-8 for comparisons.
std::string W(const char* utf8) { return Cp1251::FromUtf8(utf8); }
std::string U(const std::string& cp1251) { return Cp1251::ToUtf8(cp1251); }

// Reads a saved battle log page from the fixtures directory as raw bytes; a missing file yields an
// empty string.
std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(QV_FIXTURES_DIR) + "/battles/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Records every script and message the analyzer sends to its view; scripts are kept in UTF-8 so
// the tests can compare them with UTF-8 literals.
class RecordingView : public ILogAnalyzerView {
public:
    void RunScript(const std::string& script) override { scripts.push_back(U(script)); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> scripts;
    std::vector<std::string> messages;
};

// Builds a list page in the shape the analyzer parses: one drwcom(...) call per battle inside a
// SCRIPT block and, when nextFrom is given, a next-page link whose from parameter is nextFrom,
// with CP1251 link text.
std::string ListPage(const std::vector<std::string>& battles, const std::string& nextFrom = "")
{
    std::string s = "<HTML><BODY><TABLE><TR><TD>";
    s += "<SCRIPT>";
    for (const std::string& b : battles)
        s += "drwcom(" + b + ");\n";
    s += "</SCRIPT></TD></TR>";
    if (!nextFrom.empty())
        s += "<TR><TD align=right><A HREF=\"zayavka.pl?logs=05_03_24&filter=x&from=" + nextFrom +
             "\">" + W("следующая страница »»") + "</A>&nbsp;</TD></TR>";
    return s + "</TABLE></BODY></HTML>";
}

// Battle argument lists: six fields, then the two sides separated by "|".
std::string Battle(const std::string& id, const std::string& sideA, const std::string& sideB)
{
    // For example, Battle("7.1", a, b) gives "5,7.1,1,2,3,4,a|b", so the id is the second field.
    return "5," + id + ",1,2,3,4," + sideA + "|" + sideB;
}

// Each side member is a quoted name followed by four fields; kBot's name is one of the names
// passed to SetBots.
const std::string kMe = "\"" + W("Странник") + "\",1001,10,2,\"\"";
const std::string kFoe = "\"" + W("Бродяга") + "\",1002,9,0,\"\"";
const std::string kBot = "\"" + W("Скелет") + "\",9001,8,0,\"\"";

// The constructor points the process-wide HTTP session at the loopback server as its proxy, and
// the destructor turns the proxy off, so requests made while a GameServer lives reach Answer
// instead of the network.
class GameServer {
public:
    GameServer()
        : server_([this](const std::string& url) { return Answer(url); })
    {
        HttpSession::Open().SetProxy(true, "127.0.0.1", server_.Port());
    }
    ~GameServer() { HttpSession::Open().SetProxy(false, "", 0); }
    std::vector<std::string> Requests() { return server_.Targets(); }

    // The checks run in order: short info for three logins, exact list-page addresses, any other
    // list page as empty, then log pages by battle id, and an empty body otherwise. The order
    // matters because the generic zayavka.pl and log= checks also match the specific addresses.
    std::string Answer(const std::string& url)
    {
        const std::string me = "login=%D1%F2%F0%E0%ED%ED%E8%EA";
        if (url.find("/inf.pl?" + me + "&short=1") != std::string::npos)
            return W("login=Странник\r\nlevel=10\r\ngamecity_url=http://CapitalCity.arenagame.com/\r\n");
        if (url.find("/inf.pl?login=stranger&short=1") != std::string::npos)
            return "login=stranger\r\ngamecity_url=http://farcity.arenagame.com/\r\n";
        if (url.find("/inf.pl?login=quiet&short=1") != std::string::npos)
            return "login=quiet\r\ngamecity_url=http://suncity.arenagame.com/\r\n";
        if (url == "http://capitalcity.arenagame.com/zayavka.pl?logs=05_03_24&filter=%D1%F2%F0%E0%ED%ED%E8%EA")
            return ListPage({Battle("1001.1", kMe, kFoe), Battle("1666.6", kMe, kBot)}, "1");
        if (url == "http://capitalcity.arenagame.com/zayavka.pl?logs=05_03_24&filter=%D1%F2%F0%E0%ED%ED%E8%EA&from=1")
            return ListPage({Battle("1002.2", kFoe, kMe)}, "1");  // links to itself
        if (url == "http://suncity.arenagame.com/zayavka.pl?logs=05_03_24&filter=%D1%F2%F0%E0%ED%ED%E8%EA")
            return ListPage({Battle("1003.3", kMe, kFoe)});
        if (url.find("zayavka.pl") != std::string::npos)
            return ListPage({});
        if (url.find("/logs.pl?log=1001.1&analiz2=%D1%F2%E0%F2%E8%F1%F2%E8%EA%E0&pp=all") !=
            std::string::npos)
            return Fixture("battle_won.html");
        if (url.find("/logs.pl?log=1002.2&") != std::string::npos)
            return Fixture("battle_lost.html");
        if (url.find("/logs.pl?log=") != std::string::npos)
            return Fixture("battle_others.html");
        return "";
    }

private:
    qvtest::LoopbackHttpServer server_;
};

// Builds an analyzer over a ManualEventLoop with three cities, two bot names and a fixed today, so
// the logs day parameters in the expected addresses do not change between runs.
struct Fixture_ {
    Fixture_()
    {
        // Counts the short-info downloads under way, so none outlives the loop it reports to.
        previous = CBKUser::SetShortInfoFetch(
            [this, fetch = CBKUser::WorkerFetch(loop)](
                const std::string& login, std::function<void(const std::string&)> done) {
                ++outstanding;
                // The counter drops only when the worker's answer reaches the callback, which lets
                // the destructor wait for it.
                fetch(login, [this, done = std::move(done)](const std::string& text) {
                    --outstanding;
                    done(text);
                });
            });
        // Old has no sid attribute, and the expected requests show that no list page is asked of
        // it.
        doc.load_string(
            "<cities>"
            "<city caption='Capital' subHost='capitalcity.arenagame.com' sid='1'/>"
            "<city caption='Old' subHost='oldcity.arenagame.com'/>"
            "<city caption='Sun' subHost='suncity.arenagame.com' sid='3'/>"
            "</cities>");
        analyzer.SetCities(doc.child("cities"));
        analyzer.SetBots({W("Скелет"), W("Зомби")});
        std::tm t{};
        t.tm_year = 124;
        t.tm_mon = 2;
        t.tm_mday = 5;
        t.tm_hour = 12;
        // tm_isdst -1 lets mktime decide daylight saving, so the hour stays noon in any zone.
        t.tm_isdst = -1;
        analyzer.SetToday(std::mktime(&t));
    }
    ~Fixture_()
    {
        // Waits up to 500 rounds of 20 ms for downloads and the analyzer to finish before
        // restoring the previous fetch hook, since pending callbacks capture this fixture.
        for (int i = 0; i < 500 && (outstanding > 0 || analyzer.Busy()); ++i)
            loop.WaitAndRun(20);
        CBKUser::SetShortInfoFetch(std::move(previous));
    }

    // Runs the loop (downloads in real time, pauses in virtual time) until the analyzer rests.
    void RunToRest()
    {
        // The 2000-round limit makes a stuck analyzer fail the test instead of hanging it.
        for (int i = 0; i < 2000; ++i) {
            const auto s = analyzer.GetState();
            if (s == CLogAnalyzer::State::Idle || s == CLogAnalyzer::State::Done)
                return;
            // When nothing is ready within 20 ms, advancing the virtual clock by one pause lets
            // the list loader's timed pauses fire without real waiting.
            if (!loop.WaitAndRun(20))
                loop.Advance(CLoadUrlList::kPauseMs);
        }
        FAIL() << "the analyzer did not come to rest";
    }

    // Members are built in declaration order, so the proxy is set before the loop and analyzer
    // exist and is removed only after they are destroyed.
    GameServer game;
    ManualEventLoop loop;
    RecordingView view;
    CLogAnalyzer analyzer{view, loop, loop};
    pugi::xml_document doc;
    CBKUser::ShortInfoFetch previous;
    int outstanding = 0;
};

std::vector<std::string> Paths(const std::vector<std::string>& urls, const char* part)
{
    std::vector<std::string> out;
    for (const std::string& u : urls)
        if (u.find(part) != std::string::npos)
            out.push_back(u.substr(7));
    return out;
}

TEST(LogAnalyzer, FullRunOverListsAndLogs)
{
    Fixture_ f;
    // Two days, the bot filter on and at most ten logs, the same argument order that
    // ClampingAndSetLogin reads back through Days() and Maximum().
    f.analyzer.Start(W("Странник"), 2, true, 10);
    EXPECT_EQ(f.analyzer.GetState(), CLogAnalyzer::State::FindingCharacter);
    f.RunToRest();
    ASSERT_EQ(f.analyzer.GetState(), CLogAnalyzer::State::Done);

    // The next page follows its own page directly, before the other city; the old city has
    // no "sid"; the second page's link to itself is not followed again.
    EXPECT_EQ(Paths(f.game.Requests(), "zayavka.pl"),
              (std::vector<std::string>{
                  "capitalcity.arenagame.com/zayavka.pl?logs=05_03_24&filter=%D1%F2%F0%E0%ED%ED%E8%EA",
                  "capitalcity.arenagame.com/zayavka.pl?logs=05_03_24&filter=%D1%F2%F0%E0%ED%ED%E8%EA&from=1",
                  "suncity.arenagame.com/zayavka.pl?logs=05_03_24&filter=%D1%F2%F0%E0%ED%ED%E8%EA",
                  "capitalcity.arenagame.com/zayavka.pl?logs=04_03_24&filter=%D1%F2%F0%E0%ED%ED%E8%EA",
                  "suncity.arenagame.com/zayavka.pl?logs=04_03_24&filter=%D1%F2%F0%E0%ED%ED%E8%EA"}));
    // The battle against a bot is filtered out.
    EXPECT_EQ(f.analyzer.LogPages(),
              (std::vector<std::string>{
                  "http://capitalcity.arenagame.com/logs.pl?log=1001.1&analiz2=" + W("Статистика") + "&pp=all",
                  "http://capitalcity.arenagame.com/logs.pl?log=1002.2&analiz2=" + W("Статистика") + "&pp=all",
                  "http://suncity.arenagame.com/logs.pl?log=1003.3&analiz2=" + W("Статистика") + "&pp=all"}));
    // Three battles remain: 1666.6 was dropped as a bot battle, leaving 1001.1, 1002.2 and 1003.3.
    EXPECT_EQ(f.analyzer.Stats().Battles().size(), 3u);

    const auto& s = f.view.scripts;
    ASSERT_GE(s.size(), 6u);
    EXPECT_EQ(s[0], "progress.SetText(\"<br/>Поиск персонажа Странник\")");
    EXPECT_EQ(s[1], "progress.SetText(\"<br/>Загрузка списка логов\")");
    // The progress text shows the address HTML-escaped (&amp;) and with the filter decoded.
    EXPECT_EQ(s[2], "progress.SetText(\"<br/>http://capitalcity.arenagame.com/zayavka.pl?"
                    "logs=05_03_24&amp;filter=Странник\")");
    const std::string logArr =
        "LogArr = new Array();"
        "drwcom('capitalcity.arenagame.com',5,1001.1,1,2,3,4,\"Странник\",1001,10,2,\"\"|"
        "\"Бродяга\",1002,9,0,\"\");"
        "drwcom('capitalcity.arenagame.com',5,1002.2,1,2,3,4,\"Бродяга\",1002,9,0,\"\"|"
        "\"Странник\",1001,10,2,\"\");"
        "drwcom('suncity.arenagame.com',5,1003.3,1,2,3,4,\"Странник\",1001,10,2,\"\"|"
        "\"Бродяга\",1002,9,0,\"\");"
        "LogDiv.SetText();LogDiv.Show();";
    // Each drwcom line gains the battle's host as its first argument; the script is searched for
    // anywhere among those recorded.
    EXPECT_NE(std::find(s.begin(), s.end(), logArr), s.end());
    EXPECT_NE(std::find(s.begin(), s.end(),
                        "progress.SetText(\"<br/>Загрузка списка логов завершена\")"),
              s.end());
    EXPECT_EQ(s[s.size() - 2], "progress.SetText(\"<br/>Загрузка логов завершена\")");
    // The summary must start with three battles, one win (only 1001.1 is answered with the won
    // page) and the average time; for the remaining fields, the test checks only that it closes
    // with "});".
    EXPECT_EQ(s.back().rfind("Analyzer.analyzeComplete({Total: 3,Wins: 1,AverageTime: \"02 мин. 40 сек.\",", 0),
              0u)
        << s.back();
    EXPECT_EQ(s.back().substr(s.back().size() - 3), "});");
}

TEST(LogAnalyzer, MaximumStopsTheListsAndBotFilterOff)
{
    Fixture_ f;
    // Three days with the bot filter off and a maximum of two: the first page already supplies two
    // battles, so neither its next page nor any other city is listed.
    f.analyzer.Start(W("Странник"), 3, false, 2);
    f.RunToRest();
    ASSERT_EQ(f.analyzer.GetState(), CLogAnalyzer::State::Done);
    // Two logs from the first page (the bot battle counts now); no further list page.
    EXPECT_EQ(Paths(f.game.Requests(), "zayavka.pl").size(), 1u);
    ASSERT_EQ(f.analyzer.LogPages().size(), 2u);
    EXPECT_NE(f.analyzer.LogPages()[1].find("log=1666.6&"), std::string::npos);
    EXPECT_EQ(f.analyzer.ListPages().size(), 1u);
}

TEST(LogAnalyzer, Failures)
{
    // Each login fails at a different step: nobody gets no short info, stranger's city is not
    // among the configured ones, and quiet's list pages hold no battles.
    const struct {
        const char* login;
        const char* fail;     // UTF-8 script, "" = none
        const char* message;  // message box, "" = none
    } cases[] = {
        {"nobody", "Analyzer.Fail(\"Персонаж не обнаружен!\")", ""},
        {"stranger", "", "Unknown user city:\r\nhttp://farcity.arenagame.com/"},
        {"quiet", "Analyzer.Fail(\"У персонаожа поединков не обнаружено!\")", ""},
    };
    for (const auto& c : cases) {
        Fixture_ f;
        f.analyzer.Start(c.login, 1, true, 5);
        f.RunToRest();
        EXPECT_EQ(f.analyzer.GetState(), CLogAnalyzer::State::Idle) << c.login;
        if (*c.fail) {
            EXPECT_EQ(f.view.scripts.back(), c.fail) << c.login;
        }
        if (*c.message)
            EXPECT_EQ(f.view.messages, std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(f.view.messages.empty()) << c.login;
        // None of the failures reaches the log download stage.
        EXPECT_TRUE(Paths(f.game.Requests(), "logs.pl").empty()) << c.login;
    }
}

TEST(LogAnalyzer, StopEndsEveryLaterStep)
{
    Fixture_ f;
    f.analyzer.Start(W("Странник"), 2, true, 10);
    // Run until the first list page has arrived, then stop.
    for (int i = 0; i < 500 && Paths(f.game.Requests(), "zayavka.pl").empty(); ++i)
        if (!f.loop.WaitAndRun(20))
            f.loop.Advance(CLoadUrlList::kPauseMs);
    // Stop comes after at least one list page was requested; from here on, no script may appear
    // and no log page may be fetched.
    f.analyzer.Stop();
    const size_t scripts = f.view.scripts.size();
    for (int i = 0; i < 50; ++i)
        if (!f.loop.WaitAndRun(20))
            f.loop.Advance(CLoadUrlList::kPauseMs);
    EXPECT_EQ(f.analyzer.GetState(), CLogAnalyzer::State::Idle);
    EXPECT_EQ(f.view.scripts.size(), scripts);
    // At most one list request is allowed, since a second one could come only from a step that ran
    // after Stop.
    EXPECT_LE(Paths(f.game.Requests(), "zayavka.pl").size(), 1u);
    EXPECT_TRUE(Paths(f.game.Requests(), "logs.pl").empty());
}

TEST(LogAnalyzer, ClampingAndSetLogin)
{
    Fixture_ f;
    const struct {
        int days, max, days2, max2;
    } cases[] = {{0, 0, 1, 1}, {15, 500, 10, 100}, {-3, -1, 1, 1}, {4, 37, 4, 37}};
    for (const auto& c : cases) {
        f.analyzer.Start("nobody", c.days, false, c.max);
        EXPECT_EQ(f.analyzer.Days(), c.days2);
        EXPECT_EQ(f.analyzer.Maximum(), c.max2);
        // Stop returns the analyzer to rest before the next Start.
        f.analyzer.Stop();
    }
    f.analyzer.SetLogin(W("О\"Нил\\"));
    // setLogin escapes the quote and the backslash, so the login stays one JavaScript string
    // literal.
    EXPECT_EQ(f.view.scripts.back(), "Analyzer.setLogin(\"О\\\"Нил\\\\\");");
}

TEST(LogAnalyzerRules, ListPagesAndLinks)
{
    // Spaces around each drwcom argument list are trimmed.
    EXPECT_EQ(CLogAnalyzer::BattlesOfListPage(ListPage({"1,2", " 3,4 "})),
              (std::vector<std::string>{"1,2", "3,4"}));
    // A script with no drwcom call gives no battles, and so does an empty page.
    EXPECT_TRUE(CLogAnalyzer::BattlesOfListPage("<SCRIPT>var x;</SCRIPT>").empty());
    EXPECT_TRUE(CLogAnalyzer::BattlesOfListPage(ListPage({})).empty());

    const struct {
        const char* current;
        const char* from;
        const char* next;
    } links[] = {
        {"http://a/zayavka.pl?logs=1&filter=x", "2", "http://a/zayavka.pl?logs=1&filter=x&from=2"},
        {"http://a/zayavka.pl?logs=1&filter=x&from=2", "3",
         "http://a/zayavka.pl?logs=1&filter=x&from=3"},
        {"http://a/zayavka.pl?logs=1&filter=x", "", ""},
    };
    for (const auto& l : links)
        EXPECT_EQ(CLogAnalyzer::NextPageAddress(l.current, ListPage({"1,2"}, l.from)), l.next);
    // Without a next link, the result is empty whatever the current address is.
    EXPECT_EQ(CLogAnalyzer::NextPageAddress("http://a/x", ListPage({"1,2"})), "");
}

TEST(LogAnalyzerRules, BotBattles)
{
    Fixture_ f;
    const std::string me = W("Странник");
    const struct {
        std::string battle;
        bool bot;
    } cases[] = {
        {Battle("1", kMe, kBot), true},
        {Battle("1", kBot, kMe), true},
        {Battle("1", kMe, kFoe), false},
        {Battle("1", kMe + "," + kBot, kFoe), false},  // a bot on the own side does not count
        {Battle("1", kMe, kFoe + "," + kBot), true},
        {Battle("1", kFoe, kBot), false},  // the login is on neither side
        {"5,1,1,2,3,4," + kMe, false},      // one side only
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.analyzer.IsBotBattle(c.battle, me), c.bot) << U(c.battle);
}

}  // namespace
}  // namespace qv
