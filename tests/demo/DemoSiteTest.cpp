// The demo game site over real loopback sockets: the built program is started on an
// ephemeral port and asked the way the client's proxy asks it.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <memory>
#include <regex>
#include <sstream>
#include <sys/wait.h>

#include "DemoSiteProcess.h"
#include "DemoText.h"
#include "TestHttp.h"

namespace fs = std::filesystem;
using qvtest::Cp;
using qvtest::DemoSiteProcess;
using qvtest::Percent;
using qvtest::HttpReply;
using qvtest::TestHttp;

namespace {

// Folder of the site's own files, with one subfolder per host family. The host table below reads
// its expected bytes from here.
const fs::path kSite = fs::path(QV_SOURCE_DIR) / "demo" / "site";
// Folder of sample pages whose file names start with "kindNN". Its parent folder also holds the
// battles samples.
const fs::path kPages = fs::path(QV_FIXTURES_DIR) / "pages";
const std::string kCity = "capitalcity.arenagame.com";

// Reads a whole file as raw bytes for a byte-for-byte comparison. A file that cannot be opened
// gives an empty string.
std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Plain substring test used by every marker check.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One demo site process serves every test of this suite. Characters logged in and battles fought
// by one test stay in that process for the tests that run after it.
class DemoSiteTest : public ::testing::Test {
protected:
    // If the start fails, the message shows the first line the program printed, or nothing, to
    // explain why no port was read.
    static void SetUpTestSuite() {
        site_ = new DemoSiteProcess();
        ASSERT_TRUE(site_->Start()) << "first line: " << site_->FirstLine();
    }
    static void TearDownTestSuite() {
        delete site_;
        site_ = nullptr;
    }

    // Each call opens a new connection. The default empty cookie is used for guest requests.
    static HttpReply Get(const std::string& host, const std::string& target, const std::string& cookie = {}) {
        TestHttp http(site_->Port());
        return http.Get(host, target, cookie);
    }

    // Logs in with the login form's fields; the cookie to send afterwards.
    static std::string LogIn(const std::string& name) {
        // Posts to the city host with an absolute target, the way a proxy sends it, and includes
        // the F1 name field as the login form has it.
        TestHttp http(site_->Port());
        HttpReply r = http.Send("POST", "http://" + kCity + "/enter.pl", kCity,
                                {{"Content-Type", "application/x-www-form-urlencoded"}},
                                "name=F1&login=" + Percent(name) + "&psw=secret");
        // This uses EXPECT because ASSERT cannot be used in a function that returns a value. A
        // failed login still falls through to the cookie search.
        EXPECT_EQ(r.status, 302);
        // The first Set-Cookie starting with "battle=" gives the cookie, cut before its
        // attributes. If there is none, the result is an empty string, which callers check.
        auto range = r.headers.equal_range("set-cookie");
        for (auto it = range.first; it != range.second; ++it)
            if (it->second.rfind("battle=", 0) == 0) return it->second.substr(0, it->second.find(';'));
        return {};
    }

    // Set by SetUpTestSuite before any test runs, and deleted after the last one, which kills the
    // process.
    static DemoSiteProcess* site_;
};

DemoSiteProcess* DemoSiteTest::site_ = nullptr;

// The port is parsed from this same line, so this check also confirms the line's format around the
// number.
TEST_F(DemoSiteTest, FirstLineNamesTheBoundLoopbackPort) {
    EXPECT_EQ(site_->FirstLine(), "listening on 127.0.0.1:" + std::to_string(site_->Port()));
}

TEST_F(DemoSiteTest, EachHostServesItsOwnFolder) {
    struct Case {
        std::string host, target;
        int status;
        std::string contentType;
        fs::path file;  // expected bytes; empty: not checked
    };
    // Hosts are matched without regard to case, and a :80 port is dropped. Several host names
    // share a folder: suncity and capitalcity both serve city/style.css, and the .ru www host
    // serves the www folder. A host that only contains a known name, as in the second 404 row,
    // counts as unknown.
    const Case cases[] = {
        {"home.quovant.example", "/", 200, "text/html; charset=windows-1251", kSite / "home/index.html"},
        {"www.arenagame.com", "/", 200, "text/html; charset=windows-1251", kSite / "www/index.html"},
        {"lib.arenagame.com", "/", 200, "text/html; charset=windows-1251", kSite / "lib/index.html"},
        {"img.arenagame.com", "/i/lock.gif", 200, "image/gif", kSite / "img/i/lock.gif"},
        {"img.arenagame.com", "/i/logo.png", 200, "image/png", kSite / "img/i/logo.png"},
        {"www.orvane-order.org", "/loganalyzer.html?ver=1.0", 200, "text/html; charset=windows-1251",
         kSite / "order/loganalyzer.html"},
        {"outside.example.net", "/", 200, "text/html; charset=windows-1251", kSite / "outside/index.html"},
        {"www.arenagame.ru", "/", 200, "text/html; charset=windows-1251", kSite / "www/index.html"},
        {"suncity.arenagame.com", "/style.css", 200, "text/css; charset=windows-1251", kSite / "city/style.css"},
        {"CapitalCity.ArenaGame.com:80", "/style.css", 200, "text/css; charset=windows-1251",
         kSite / "city/style.css"},
        {"unknown.example.org", "/", 404, "", {}},
        {"arenagame.com.example.org", "/", 404, "", {}},
        {"img.arenagame.com", "/i/missing.gif", 404, "", {}},
    };
    // Content type and bytes are checked only when the row gives them, so the 404 rows check the
    // status alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host + c.target);
        // Each request opens its own connection through Get.
        HttpReply r = Get(c.host, c.target);
        EXPECT_EQ(r.status, c.status);
        if (!c.contentType.empty()) {
            EXPECT_EQ(r.Header("content-type"), c.contentType);
        }
        if (!c.file.empty()) {
            EXPECT_EQ(r.body, FileBytes(c.file));
        }
    }
}

TEST_F(DemoSiteTest, AbsoluteFormTargetWinsOverHostHeader) {
    TestHttp http(site_->Port());
    // The target names the www host while the Host header names the home host. The target decides
    // which folder answers.
    HttpReply r = http.Send("GET", "http://www.arenagame.com/", "home.quovant.example");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, FileBytes(kSite / "www/index.html"));
}

TEST_F(DemoSiteTest, ImagesCarryCacheHeadersAndPagesDoNot) {
    HttpReply image = Get("img.arenagame.com", "/i/chars/m0.gif");
    // Images get a max-age and a last-modified date, while pages are sent with no-cache.
    EXPECT_TRUE(Contains(image.Header("cache-control"), "max-age=")) << image.Header("cache-control");
    EXPECT_FALSE(image.Header("last-modified").empty());
    HttpReply page = Get(kCity, "/");
    // A page's cache-control must be exactly no-cache, while an image's need only contain max-age.
    EXPECT_EQ(page.Header("cache-control"), "no-cache");
}

// All three requests go through the same TestHttp object, and the last GET checks that it still
// gets an answer after a reply with no body.
TEST_F(DemoSiteTest, HeadGivesTheHeadersOfGetWithoutBodyOnOneKeptConnection) {
    TestHttp http(site_->Port());
    HttpReply get = http.Send("GET", "/i/chars/f1.gif", "img.arenagame.com");
    ASSERT_EQ(get.status, 200);
    // The GET reply must ask to keep the connection open, so that the HEAD can follow on it.
    EXPECT_TRUE(get.keepAlive);
    HttpReply head = http.Send("HEAD", "/i/chars/f1.gif", "img.arenagame.com");
    EXPECT_EQ(head.status, 200);
    // HEAD reports the length of the GET body it leaves out, so the two must agree for the same
    // file.
    EXPECT_EQ(head.Header("content-length"), std::to_string(get.body.size()));
    EXPECT_EQ(head.Header("content-type"), "image/gif");
    EXPECT_TRUE(head.body.empty());
    // The connection still answers after the HEAD.
    HttpReply again = http.Send("GET", "/", "www.arenagame.com");
    EXPECT_EQ(again.status, 200);
}

TEST_F(DemoSiteTest, PathsThatLeaveTheSiteFolderAreRefused) {
    // Raw and encoded parent steps, encoded slashes and backslashes, and an encoded NUL must all
    // give 403. Even "/i/./lock.gif" is refused for its dot segment, although the same file is
    // served at "/i/lock.gif".
    const std::string targets[] = {
        "/../CMakeLists.txt",         "/%2e%2e/CMakeLists.txt",      "/%2E%2E/%2e%2e/etc/passwd",
        "/i/..%2f..%2fCMakeLists.txt", "/i/%2e%2e%5c%2e%2e%5cx.txt", "/i/./lock.gif",
        "/i/lock.gif%00.html",
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(target);
        // The 403 sets these paths apart from the 404 that a missing image gets.
        EXPECT_EQ(Get("img.arenagame.com", target).status, 403);
    }
    // A traversal aimed at a city host is refused the same way.
    EXPECT_EQ(Get(kCity, "/%2e%2e/%2e%2e/CMakeLists.txt").status, 403);
}

TEST_F(DemoSiteTest, UnknownPathsAre404) {
    EXPECT_EQ(Get(kCity, "/nothing.html").status, 404);
    EXPECT_EQ(Get(kCity, "/nothing.pl?x=1").status, 404);
    EXPECT_EQ(Get("www.arenagame.com", "/none/").status, 404);
    // A path under /fixture/ with no known sample name is also 404.
    EXPECT_EQ(Get(kCity, "/fixture/none.pl").status, 404);
}

TEST_F(DemoSiteTest, LoginPostSetsTheLoginCookieAndLeadsToTheFrameset) {
    const std::string name = Cp("Тест Герой");
    TestHttp http(site_->Port());
    // The client posts to the city host in capitals.
    HttpReply r = http.Send("POST", "http://CAPITALCITY.ARENAGAME.COM/enter.pl", "CAPITALCITY.ARENAGAME.COM",
                            {{"Content-Type", "application/x-www-form-urlencoded"}},
                            "name=F1&login=" + Percent(name) + "&psw=pw");
    // An accepted name and password get a redirect, not a page.
    ASSERT_EQ(r.status, 302);
    EXPECT_EQ(r.Header("location"), "/buttons.pl?battle=0");
    std::vector<std::string> cookies;
    auto range = r.headers.equal_range("set-cookie");
    for (auto it = range.first; it != range.second; ++it) cookies.push_back(it->second);
    ASSERT_FALSE(cookies.empty());
    // Domain=arenagame.com makes browsers send the cookie to every city host. The value is the
    // same Percent form of the name that was posted.
    EXPECT_EQ(cookies[0], "battle=" + Percent(name) + "; Domain=arenagame.com; Path=/");

    // Only the name=value part before the first ';' is sent back.
    const std::string cookie = cookies[0].substr(0, cookies[0].find(';'));
    HttpReply frameset = Get(kCity, "/buttons.pl?battle=0", cookie);
    ASSERT_EQ(frameset.status, 200);
    EXPECT_TRUE(Contains(frameset.body, "var mylogin = '" + name + "';"));
    for (const char* frame : {"name=\"head\"", "name=\"main\"", "name=\"activeusers\"", "name=\"chat\"",
                              "name=\"bottom\""})
        EXPECT_TRUE(Contains(frameset.body, frame)) << frame;

    // Without the cookie the frameset sends the visitor to the login page.
    HttpReply anonymous = Get(kCity, "/buttons.pl?battle=0");
    // The same frameset, asked for by a guest, redirects to the login page at /.
    EXPECT_EQ(anonymous.status, 302);
    EXPECT_EQ(anonymous.Header("location"), "/");
}

TEST_F(DemoSiteTest, LoginWithoutPasswordOrWithAnUnsafeNameIsRefused) {
    // The bodies are an empty password, an empty login, a login with angle brackets and a login
    // with a quote. Each must stay on the form with the error text.
    const std::string bodies[] = {
        "login=Hero&psw=",
        "login=&psw=x",
        "login=%3Cscript%3E&psw=x",
        "login=a'b&psw=x",
    };
    for (const auto& body : bodies) {
        SCOPED_TRACE(body);
        TestHttp http(site_->Port());
        HttpReply r = http.Send("POST", "/enter.pl", kCity, {{"Content-Type", "application/x-www-form-urlencoded"}},
                                body);
        // A refused login stays on the form with status 200, unlike the 302 that an accepted one
        // gets.
        EXPECT_EQ(r.status, 200);
        // count on the header map confirms that no Set-Cookie was sent at all.
        EXPECT_EQ(r.headers.count("set-cookie"), 0u);
        EXPECT_TRUE(Contains(r.body, Cp("Неверный логин или пароль."))) << r.body;
    }
}

// Every sample page of the page kinds is served, byte for byte, at an address of its kind.
TEST_F(DemoSiteTest, SamplePagesOfEveryKindAreServedAsTheyAre) {
    // Maps the "kindNN" prefix, the first six characters of a sample's file name, to the host and
    // target that serve it.
    const std::map<std::string, std::pair<std::string, std::string>> addresses = {
        {"kind00", {kCity, "/fixture/buttons.pl?battle=1"}},
        {"kind03", {kCity, "/fixture/buttons.pl?list=1"}},
        {"kind04", {kCity, "/fixture/ch.pl?show=1"}},
        {"kind05", {kCity, "/fixture/ch.pl?show=1&autofluder=1"}},
        {"kind06", {kCity, "/fixture/logs.pl?log=1.5"}},
        {"kind07", {kCity, "/fixture/clans.pl"}},
        {"kind08", {kCity, "/fixture/main.pl"}},
        {"kind09", {kCity, "/fixture/shop.pl"}},
        {"kind10", {kCity, "/fixture/zayavka.pl"}},
        {"kind11", {kCity, "/fixture/dungeon.pl"}},
        {"kind16", {kCity, "/fixture/inf.pl?login=x"}},
        {"kind17", {kCity, "/fixture/inf.pl?login=x&affair=1"}},
        {"kind18", {kCity, "/fixture/main.pl?alch_list=1"}},
        {"kind19", {kCity, "/fixture/house.pl?room=6"}},
        {"kind21", {kCity, "/fixture/Battle.html"}},
        {"kind22", {kCity, "/fixture/Framework.html"}},
        {"kind23", {kCity, "/fixture/smiles.html"}},
        {"kind24", {"forum.arenagame.com", "/fixture/forum.pl?id=3"}},
    };
    // Without the samples folder the test is skipped rather than failed.
    if (!fs::is_directory(kPages)) GTEST_SKIP() << "no sample pages in " << kPages;
    int served = 0;
    for (const auto& entry : fs::directory_iterator(kPages)) {
        const std::string file = entry.path().filename().string();
        // Other files in the folder are ignored. A kind file with no row in the map fails the
        // test, so a new kind needs an address here.
        if (file.rfind("kind", 0) != 0) continue;
        SCOPED_TRACE(file);
        auto it = addresses.find(file.substr(0, 6));
        ASSERT_NE(it, addresses.end()) << "no address for this kind";
        HttpReply r = Get(it->second.first, it->second.second);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.Header("content-type"), "text/html; charset=windows-1251");
        EXPECT_EQ(r.body, FileBytes(entry.path()));
        ++served;
    }
    // Fails when the folder held no kind files at all, so an emptied folder cannot pass.
    EXPECT_GT(served, 0);

    // A sample picked by name, also from the battle statistics samples; names cannot leave the folders.
    const fs::path won = kPages.parent_path() / "battles" / "battle_won.html";
    // The battle sample is optional, and this check runs only when the file exists.
    if (fs::exists(won)) {
        HttpReply r = Get(kCity, "/fixture/logs.pl?log=1&file=battle_won");
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, FileBytes(won));
    }
    // A name with an encoded slash, an encoded pair of dots or no matching file gives 404.
    for (const char* bad : {"/fixture/logs.pl?file=..%2Fbattles%2Fbattle_won", "/fixture/logs.pl?file=.%2E",
                            "/fixture/logs.pl?file=nope"})
        EXPECT_EQ(Get(kCity, bad).status, 404) << bad;
}

// The site's own pages of each kind hold the marker texts the client's rewriters look for.
TEST_F(DemoSiteTest, OwnPagesOfEveryKindHoldTheirMarkers) {
    // The frameset and the character pages need a logged-in character, and this same cookie goes
    // with every request below.
    const std::string cookie = LogIn(Cp("Сова"));
    ASSERT_FALSE(cookie.empty());
    const std::string owl = Percent(Cp("Сова"));
    struct Case {
        std::string host, target;
        std::vector<std::string> markers;  // UTF-8
    };
    // Each row lists texts its page must contain. For example, myalign 3.01 on the online list
    // matches the align that the short info gives this character.
    const std::vector<Case> cases = {
        {kCity, "/buttons.pl?battle=0", {"use( \"Window\" );", "</HEAD>", "function AjaxLoad(", "function am("}},
        {kCity, "/buttons.pl?list=1",
         {"myalign=parseFloat('3.01')", "relation_name=name", "<div id=\"users\">", "<INPUT TYPE=button value="}},
        {kCity, "/ch.pl?show=1&lid=0", {"top.frames['activeusers'].wu(", "top.frames['activeusers'].aua"}},
        {kCity, "/ch_r.pl?show=0.5", {"top.frames['activeusers'].wu(", "top.frames['activeusers'].aua"}},
        {kCity, "/logs.pl?log=1765000000.4821", {".B1", ".B2", "</SCRIPT>", "</BODY>"}},
        {kCity, "/clans.pl", {"<td width=\"1062\" valign=\"bottom\">", "Ваши каналы: 1, 2, 15)"}},
        {kCity, "/main.pl",
         {"<!--Рюкзак-->", "DrawBar('Комплекты'",
          "\"Добавить комплект в избранное\" onclick=\"top.AddToQLaunch(", "DrawBar('Приемы'",
          "bgcolor=d4d2d2", "<TD bgcolor=A5A5A5", "magicklogin(", "UseMagick(", "Долговечность: ", "(Масса",
          "В сундуке</TD><TD>В рюкзаке", "</SCRIPT>"}},
        {kCity, "/shop.pl", {"<!--Рюкзак-->", "На сохранении</TD><TD>В рюкзаке", "(Масса"}},
        {kCity, "/house.pl?room=6", {"<!--Рюкзак-->", "В сундуке</TD><TD>В рюкзаке", "(Масса"}},
        {kCity, "/zayavka.pl",
         {"<H3>На чьей стороне будете сражаться?</H3>", "</TD></TR><TR>", "name=gocombat value=\"",
          "name=level value=", "name=my_id value=", "Бой начнется через <B>", "</FORM>", "</SCRIPT>"}},
        {kCity, "/zayavka.pl?logs=01_12_26&filter=" + owl,
         {"завершенных боях", "'main.pl?setch=", "'main.pl?top=", "HREF=\"zayavka.pl?level",
          "HREF=\"zayavka.pl?tklogs", "</TABLE>", "s+=\"<B>\"+k[i].substring(1,k[i].length-1)+\"</B>\";",
          "s+=' <A HREF=\"logs.pl?log='+c_id+'\" target=_blank>»»</A><BR>';", "<SCRIPT>drwcom("}},
        {kCity, "/dungeon.pl", {"</SCRIPT>"}},
        {kCity, "/inf.pl?login=" + owl,
         {"</script>", "errtrap(", "drwfl(\"Сова\",", "<td>", "Подарки:<BR>", "&nbsp;<BR><small>",
          "<H3>Анкетные данные</H3>", "style=\"font-weight:bold\">capitalcity</", "<hr ", ":smile:"}},
        {kCity, "/inf.pl?login=" + owl + "&affair=1", {"Сова"}},
        {kCity, "/main.pl?alch_list=1", {"<small>Продают еврокредиты", "<SCRIPT>", "<SCRIPT>w(", "</SCRIPT>"}},
        {kCity, "/Battle.html",
         {"function Init( sScript )", "if( !this.bInBattle ) {",
          "for( var i = 0; i < oRoot.childNodes.length; i++ )", "oNode = Sender.ObjectByXML( oNode );",
          "case \"message\":", "case \"logs\":"}},
        {kCity, "/Framework.html", {"function OpenMenu( eEvent ) {\n", "this.Self = { Class: { oWindow:"}},
        {kCity, "/smiles.html", {"/i/smile/"}},
        {"forum.arenagame.com", "/forum.pl?id=1", {"<input name=\"add\"", "</td>", "</body>", ":smile:"}},
        {"www.orvane-order.org", "/loganalyzer.html?ver=1.0",
         {"external.BattlesAnalyze(", "external.BattlesStopAnalyze()", "var progress", "var Analyzer",
          "var LogArr", "var LogDiv", "analyzeComplete:", "setLogin:", "Fail:", "function drwcom("}},
        {"home.quovant.example", "/",
         {"external.GetQVIndexContent()", "id=\"qvVersion\"", "id=\"qvApers\"", "id=\"qvCities\""}},
        {kCity, "/", {"name=\"F1\"", "name=\"login\"", "name=\"psw\"", "action=\"/enter.pl\"", "Столица"}},
        {"mooncity.arenagame.com", "/", {"Лунный город"}},
    };
    // Every page is requested with the cookie and must answer 200.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host + c.target);
        HttpReply r = Get(c.host, c.target, cookie);
        EXPECT_EQ(r.status, 200);
        // Every marker is checked separately, so one missing text is reported without hiding the
        // others.
        for (const auto& marker : c.markers) EXPECT_TRUE(Contains(r.body, Cp(marker))) << "missing: " << marker;
    }
}

TEST_F(DemoSiteTest, EveryChatPollBringsNewLinesWithPrivateMessagesToTheCharacter) {
    const std::string name = Cp("Лесник");
    const std::string cookie = LogIn(name);
    ASSERT_FALSE(cookie.empty());

    // lid=0 asks for the chat from the start, and the first reply must already hold a private line
    // to the character.
    HttpReply first = Get(kCity, "/ch.pl?show=1&lid=0", cookie);
    ASSERT_EQ(first.status, 200);
    EXPECT_TRUE(Contains(first.body, "private [" + name + "]")) << first.body;
    EXPECT_TRUE(Contains(first.body, "',2);")) << "a system line";
    std::smatch m;
    // top.chat_lid in the reply is the id to send as lid in the next poll.
    ASSERT_TRUE(std::regex_search(first.body, m, std::regex("top\\.chat_lid=(\\d+);")));
    const long lid = std::stol(m[1]);

    // Later polls say something every time and carry what the character said.
    std::string seen = first.body;
    // last always holds the newest chat_lid, and each poll sends it as lid.
    long last = lid;
    int privates = 0, systems = 0;
    for (int i = 0; i < 10; ++i) {
        // Only the first poll says something, so only its reply is checked for the character's own
        // line.
        const std::string said = i == 0 ? "&text=" + Percent(Cp("всем привет")) : "";
        HttpReply poll = Get(kCity, "/ch.pl?show=1&lid=" + std::to_string(last) + said, cookie);
        ASSERT_EQ(poll.status, 200);
        ASSERT_TRUE(std::regex_search(poll.body, m, std::regex("top\\.chat_lid=(\\d+);")));
        // The id must grow with every poll, even when the character says nothing.
        EXPECT_GT(std::stol(m[1]), last);
        last = std::stol(m[1]);
        EXPECT_TRUE(Contains(poll.body, "top.am('"));
        if (i == 0) {
            // The sender sits in a SPAN whose closing slash is escaped as "<\/", which is the form
            // the lines take inside a script.
            EXPECT_TRUE(Contains(poll.body, "[<SPAN>" + name + "<\\/SPAN>] " + Cp("всем привет")));
        }
        // Each reply counts at most once for each kind of line, however many such lines it holds.
        if (Contains(poll.body, "private [" + name)) ++privates;
        if (Contains(poll.body, "',2);")) ++systems;
        // The sender of each line stands between "[<SPAN>" and "</".
        EXPECT_FALSE(Contains(poll.body, "[<SPAN></")) << poll.body;
    }
    // At least two of the ten polls must hold a private line, and at least one must hold a system
    // line. The first poll is not counted.
    EXPECT_GE(privates, 2);
    EXPECT_GE(systems, 1);

    // What a character says is shown as text, not markup.
    HttpReply markup = Get(kCity, "/ch.pl?show=1&lid=" + std::to_string(last) + "&text=%3Cb%3Ehi%3C%2Fb%3E", cookie);
    // The text is escaped to entities, so no raw <b> tag reaches the chat.
    EXPECT_TRUE(Contains(markup.body, "&lt;b&gt;hi&lt;/b&gt;")) << markup.body;
    EXPECT_FALSE(Contains(markup.body, "<b>hi"));
    // Inside an HTML page the lines cannot end the script block early.
    HttpReply page = Get(kCity, "/ch_r.pl?show=0.5&lid=" + std::to_string(last), cookie);
    size_t ends = 0;
    // Counts closing script tags written in all upper or all lower case. Exactly one means only
    // the page's own tag is there, since chat lines write their closing tags with "<\/".
    for (size_t p = page.body.find("</"); p != std::string::npos; p = page.body.find("</", p + 1))
        if (page.body.compare(p, 9, "</script>") == 0 || page.body.compare(p, 9, "</SCRIPT>") == 0) ++ends;
    EXPECT_EQ(ends, 1u) << page.body;
    EXPECT_TRUE(Contains(page.body, "<\\/font>"));
}

// The logged-in character is one of the demo's residents. Private lines to the character may
// appear, but no line may be spoken by the character.
TEST_F(DemoSiteTest, ResidentsPlayingTheDemoAreNotTalkedToByThemselves) {
    const std::string owl = Cp("Сова");
    const std::string cookie = LogIn(owl);
    std::string lines;
    // The twelve replies are joined into one text, so a line in any of them counts.
    for (int i = 0; i < 12; ++i) lines += Get(kCity, "/ch.pl?show=1&lid=9", cookie).body;
    EXPECT_TRUE(Contains(lines, "private [" + owl + "]"));
    // The character's name must never appear as a sender.
    EXPECT_FALSE(Contains(lines, "[<SPAN>" + owl + "<\\/SPAN>]")) << lines;
}

// The online block between the first wu call and the aua call: 18 arguments per call in the
// order and quoting the online list reads (quoted: 1, 3-9, 12, 14, 16).
TEST_F(DemoSiteTest, OnlineCallsHaveTheEighteenArgumentsOfTheListFormat) {
    const std::string name = Cp("Путник");
    const std::string cookie = LogIn(name);
    HttpReply poll = Get(kCity, "/ch.pl?show=1&lid=1", cookie);
    // The call prefix is also used below to count where calls start.
    const std::string prefix = "top.frames['activeusers'].wu(";
    const size_t a = poll.body.find(prefix);
    // The block runs from the first wu call to the aua call that ends it.
    const size_t b = poll.body.find("top.frames['activeusers'].aua", a);
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    const std::string block = poll.body.substr(a, b - a);
    // Matches eighteen comma-separated arguments. Group 2 is the name, and the other groups match
    // digits or quoted text in the shape the list format uses.
    const std::regex call(R"(top\.frames\['activeusers'\]\.wu\((\d+),'([^']*)',(\d+),'([\d.]+)','([^']*)','(\d+)','(\d)','(\d?)','(\d+)','([^']*)',(\d+),(\d+),'([^']*)',(\d+),'([^']*)',([^,']*),'([^']*)',([^,)]*)\);)");
    int calls = 0;
    bool self = false;
    for (auto it = std::sregex_iterator(block.begin(), block.end(), call); it != std::sregex_iterator(); ++it) {
        ++calls;
        // self is set when some call's name argument is the polling character.
        self = self || (*it)[2] == name;
    }
    size_t starts = 0;
    // Counts where wu calls start. If there are more starts than regex matches, some call's
    // arguments do not fit the format.
    for (size_t p = block.find(prefix); p != std::string::npos; p = block.find(prefix, p + 1)) ++starts;
    EXPECT_EQ(static_cast<size_t>(calls), starts) << block;
    // At least three people must be online, the polling character among them.
    EXPECT_GE(calls, 3);
    EXPECT_TRUE(self) << "the character who polls is in the room";
    EXPECT_TRUE(Contains(poll.body, "top.frames['activeusers'].room_name='")) << "room name comes before the calls";
    EXPECT_LT(poll.body.find("room_name='"), a);
}

TEST_F(DemoSiteTest, ShortInfoTextsOfKnownCharacters) {
    struct Case {
        std::string login;
        std::string align, level, hp;
    };
    // The HP column is current over maximum. Сова's maximum of 420 is also the one the battle
    // statistics show.
    const Case cases[] = {{"Ветерок", "1.5", "8", "350/350"}, {"Сова", "3.01", "9", "420/420"},
                          {"Бурый Медведь", "0", "11", "600/600"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login);
        HttpReply r = Get(kCity, "/inf.pl?login=" + Percent(Cp(c.login)) + "&short=1");
        ASSERT_EQ(r.status, 200);
        // The short info is plain text in windows-1251, not a page.
        EXPECT_EQ(r.Header("content-type"), "text/plain; charset=windows-1251");
        // rfind with position 0 checks that the body starts with the login line.
        EXPECT_EQ(r.body.rfind("login=" + Cp(c.login) + "\r\n", 0), 0u) << r.body;
        // Each line is wrapped in CRLFs, so the whole line must match. For example, "level=8"
        // would not match a "level=80" line.
        for (const std::string& line : {"align=" + c.align, "level=" + c.level, "HP=" + c.hp,
                                       std::string("gamecity_url=http://") + kCity})
            EXPECT_TRUE(Contains(r.body, "\r\n" + line + "\r\n")) << line;
        // Only the presence of these keys is checked, each at the start of a line, so "str=" is
        // not satisfied by "_str=".
        for (const char* key : {"id=", "klan=", "room_name=", "battle_id=", "sex=", "zodiac=", "img=", "_str=",
                                "str=", "wis=", "pet_type=", "objects="})
            EXPECT_TRUE(Contains(r.body, std::string("\r\n") + key)) << key;
    }
    // The wolf's owner has a pet; objects carry the sharpening after '+'.
    HttpReply wind = Get(kCity, "/inf.pl?login=" + Percent(Cp("Ветерок")) + "&short=1");
    EXPECT_TRUE(Contains(wind.body, Cp("\r\npet_name=Серый\r\n")));
    EXPECT_TRUE(Contains(wind.body, Cp("=Клинок рассвета +5\\n")));
    // An address built outside the game's pages may carry the name as UTF-8.
    HttpReply utf8 = Get(kCity, "/inf.pl?login=" + Percent("Сова") + "&short=1");
    EXPECT_EQ(utf8.body.rfind("login=" + Cp("Сова") + "\r\n", 0), 0u) << utf8.body;
    // A character nobody knows has an empty text.
    HttpReply none = Get(kCity, "/inf.pl?login=Nobody&short=1");
    EXPECT_EQ(none.status, 200);
    EXPECT_TRUE(none.body.empty());
    // Someone who logged in has a text too.
    const std::string cookie = LogIn(Cp("Новичок"));
    HttpReply newcomer = Get(kCity, "/inf.pl?login=" + Percent(Cp("Новичок")) + "&short=1");
    EXPECT_EQ(newcomer.body.rfind("login=" + Cp("Новичок") + "\r\n", 0), 0u);
}

TEST_F(DemoSiteTest, BattleListsPageOnAndLinkToStatisticsOfTheSameFighters) {
    const std::string owl = Cp("Сова");
    // The logs day is three two-digit parts joined by '_', filtered on one character.
    const std::string list = "/zayavka.pl?logs=05_12_26&filter=" + Percent(owl);
    HttpReply page1 = Get(kCity, list);
    ASSERT_EQ(page1.status, 200);
    // The next-page link the log analyzer follows.
    const std::string next = "<TD align=right><A HREF=\"zayavka.pl?logs=05_12_26&filter=" + Percent(owl) +
                             "&from=5\">" + Cp("следующая страница »»") + "</A>&nbsp;</TD>";
    EXPECT_TRUE(Contains(page1.body, next)) << page1.body;
    EXPECT_TRUE(Contains(page1.body, "name=logs value=\"05_12_26\""));
    // A day value that does not have that shape is replaced in the form by one that does.
    EXPECT_TRUE(std::regex_search(Get(kCity, "/zayavka.pl?logs=today&filter=x1").body,
                                  std::regex("name=logs value=\"\\d\\d_\\d\\d_\\d\\d\"")))
        << "a day that is not a date means today";
    HttpReply page2 = Get(kCity, list + "&from=5");
    ASSERT_EQ(page2.status, 200);
    // The first page's next link starts at from=5, and the second page must not link on to
    // from=10.
    EXPECT_FALSE(Contains(page2.body, "&from=10")) << "the day has fewer than eleven battles";

    std::vector<std::string> ids;
    std::smatch m;
    // Captures the log id and the first name of the first side. The id is digits, a dot, and
    // digits ending in a nonzero digit, such as 1765000000.4821.
    const std::regex call("drwcom\\('\\d\\d:\\d\\d',(\\d+\\.\\d*[1-9]),[01],3,[01],\\d+,\"([^\"]+)\"");
    // Both pages are checked the same way, and their ids are gathered into one list.
    for (const std::string* body : {&page1.body, &page2.body}) {
        const size_t from = body->find("<SCRIPT>drwcom(");
        ASSERT_NE(from, std::string::npos);
        // Only the script block from the first drwcom call to its closing tag is searched.
        const std::string block = body->substr(from, body->find("</SCRIPT>", from) - from);
        for (auto it = std::sregex_iterator(block.begin(), block.end(), call); it != std::sregex_iterator(); ++it) {
            ids.push_back((*it)[1]);
            EXPECT_EQ((*it)[2], owl) << "the filtered character leads the first side";
        }
        // The block must hold a side string that starts with '|'.
        EXPECT_TRUE(Contains(block, ",\"|")) << "the second side starts with '|'";
    }
    // The two pages together must list at least six battles.
    ASSERT_GE(ids.size(), 6u);
    // A set made from the ids must be as large as the list, so no id repeats across the two pages.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "log ids are unique";

    // The statistics page of a listed battle holds the character's grids and summary row.
    HttpReply stats = Get(kCity, "/logs.pl?log=" + ids[0] + "&analiz2=" + Percent(Cp("Статистика")) + "&pp=all");
    ASSERT_EQ(stats.status, 200);
    // The grid call and the summary row both start with this drwfl call for the filtered
    // character.
    const std::string call0 = "<SCRIPT>drwfl(\"" + owl + "\",1000102,";
    const size_t summary = stats.body.find(Cp("Суммарно"));
    ASSERT_NE(summary, std::string::npos);
    const size_t grid = stats.body.find(call0);
    ASSERT_LT(grid, summary) << "the grids come before the summary";
    // The attack grid's text starts at the first "<pre><b>" after the grid call.
    const size_t pre = stats.body.find("<pre><b>", grid);
    // The grid is the text after "<pre><b>", which is 8 characters long, up to the next "</TD>".
    // Its line count is the number of <BR> tags plus one.
    const std::string attack = stats.body.substr(pre + 8, stats.body.find("</TD>", pre) - pre - 8);
    size_t lines = 1;
    for (size_t p = attack.find("<BR>"); p != std::string::npos; p = attack.find("<BR>", p + 1)) ++lines;
    EXPECT_EQ(lines, 5u) << "five zones";
    // The same call found again after "Суммарно" is the summary row.
    const size_t row = stats.body.find(call0, summary);
    ASSERT_NE(row, std::string::npos);
    const std::string summaryRow = stats.body.substr(row, stats.body.find("</TD></TR>", row) - row);
    // Shows the hit points left out of 420, either as a number or as a red 0.
    EXPECT_TRUE(std::regex_search(summaryRow, std::regex(R"(\[(\d+|<font color=red>0</font>)/420\])"))) << summaryRow;
    // A cell holding a number followed by a red number in brackets.
    EXPECT_TRUE(std::regex_search(summaryRow, std::regex(R"(>\d+\(<FONT COLOR=red>\d+</FONT>\)</TD>)")));
    EXPECT_TRUE(Contains(summaryRow, Cp("Всего [")));
    EXPECT_TRUE(Contains(stats.body, Cp("Продолжительность боя: ")));

    // The same battle looks the same when asked again, and its log names the fighters.
    EXPECT_EQ(Get(kCity, "/logs.pl?log=" + ids[0] + "&analiz2=x&pp=all").body, stats.body);
    HttpReply log = Get(kCity, "/logs.pl?log=" + ids[0]);
    EXPECT_TRUE(Contains(log.body, "<span class=B1>" + owl + "</span>"));
    // A log id containing a quote is refused as unknown.
    EXPECT_EQ(Get(kCity, "/logs.pl?log=1'2").status, 404);
}

TEST(DemoSiteProcessTest, StopsCleanlyOnSigtermAndSigint) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        DemoSiteProcess site;
        ASSERT_TRUE(site.Start());
        {
            // The connection closes at the end of this block, before the signal is sent.
            TestHttp http(site.Port());
            EXPECT_EQ(http.Get("www.arenagame.com", "/").status, 200);
        }
        const int status = site.Stop(sig);
        // A clean stop is a normal exit with status 0, not death by the signal.
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

TEST(DemoSiteProcessTest, BadArgumentsAndMissingRootFail) {
    DemoSiteProcess site;
    // Start returns false both for a missing root and for an unknown option. Each started child is
    // reaped by its destructor.
    EXPECT_FALSE(site.Start("--root /nonexistent/site"));
    DemoSiteProcess bad;
    EXPECT_FALSE(bad.Start("--bogus"));
}

}  // namespace

// An evening changes the character: each battle has a log id of its own from the current time,
// takes hit points and mana, which every page then reports through setHP and setMana; an
// elixir gives some back; "Я за этих!" on a group application starts a battle.
TEST_F(DemoSiteTest, BattlesAndElixirsChangeTheCharacter) {
    // The character is new to this test, so no other test's battles change the numbers read here.
    const std::string cookie = LogIn(Cp("Вечерний"));
    ASSERT_FALSE(cookie.empty());
    // Returns the text between the first a and the next b after it, or an empty string when either
    // is missing.
    auto between = [](const std::string& text, const std::string& a, const std::string& b) {
        const size_t p = text.find(a);
        if (p == std::string::npos) return std::string();
        const size_t q = text.find(b, p + a.size());
        return q == std::string::npos ? std::string() : text.substr(p + a.size(), q - p - a.size());
    };
    // The first argument of setHP is taken as the hit points.
    auto setHP = [&](const std::string& page) { return between(page, "top.setHP(", ","); };
    // Full hit points, read before this character's first battle.
    const int full = std::atoi(setHP(Get(kCity, "/main.pl", cookie).body).c_str());
    ASSERT_GT(full, 100);

    // Read before the battles, so that the id's seconds can be bounded from both sides.
    const long long before = static_cast<long long>(std::time(nullptr));
    const HttpReply first = Get(kCity, "/Battle.html", cookie);
    // Each Battle.html request is a new battle with its own id.
    const HttpReply second = Get(kCity, "/Battle.html", cookie);
    ASSERT_EQ(first.status, 200);
    // The id is the first quoted argument of Battle.Init.
    const std::string id1 = between(first.body, "Battle.Init( '", "'"), id2 = between(second.body, "Battle.Init( '", "'");
    EXPECT_NE(id1, id2);
    // The id's whole part is Unix seconds, so it must lie between the times read before and after
    // the battles.
    const long long seconds = std::atoll(id1.substr(0, id1.find('.')).c_str());
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, static_cast<long long>(std::time(nullptr)));
    // The battle's own report and the pages after it agree on the hit points left.
    const std::string left = between(second.body, "top.setHP( ", ",");
    // The battle page writes "top.setHP( " with a space after the parenthesis, unlike the text the
    // setHP lambda looks for, so left is read with its own pattern.
    ASSERT_FALSE(left.empty());
    EXPECT_LT(std::atoi(left.c_str()), full);
    EXPECT_EQ(setHP(Get(kCity, "/main.pl", cookie).body), left);
    EXPECT_TRUE(Contains(second.body, Cp("Получено опыта: <b>")));
    EXPECT_EQ(between(Get(kCity, "/main.pl", cookie).body, "top.setMana(", ","), "80");  // two battles, 20 each

    // The healing potion: 60 hit points and 20 mana back; the strength elixir names its time.
    const HttpReply healed = Get(kCity, "/main.pl?use=elixir_hp", cookie);
    // The potion adds 60 hit points, capped at full. For example, 250 left of 350 gives 310, and
    // 320 left gives 350.
    EXPECT_EQ(setHP(healed.body), std::to_string(std::min(full, std::atoi(left.c_str()) + 60)));
    // Mana goes from 80 to 100 with the potion's 20.
    EXPECT_EQ(between(healed.body, "top.setMana(", ","), "100");
    EXPECT_TRUE(Contains(Get(kCity, "/main.pl?use=elixir_str", cookie).body, Cp("Эликсир силы, действует 30 мин.")));

    // Joining an application from its side buttons.
    TestHttp http(site_->Port());
    // The side button posts gocombat with the application number, and joining answers with a
    // redirect to the battle page for that number.
    const HttpReply joined = http.Send("POST", "http://" + kCity + "/zayavka.pl", kCity,
                                       {{"Content-Type", "application/x-www-form-urlencoded"}, {"Cookie", cookie}},
                                       "gocombat=7&level=4&my_id=1&confirm1=" + Percent(Cp("Я за этих!")));
    EXPECT_EQ(joined.status, 302);
    EXPECT_EQ(joined.Header("location"), "/Battle.html?join=7");
}

// Every room can be reached from a page: the head's "Выходы" shows the character's room with
// its exits, and each step's page links the exits of the room reached, the way back included.
TEST_F(DemoSiteTest, EveryRoomIsLinkedFromThePages) {
    const std::string cookie = LogIn(Cp("Путник"));
    ASSERT_FALSE(cookie.empty());
    // The head page links to the look at the current room, which is the walk's first step.
    EXPECT_TRUE(Contains(Get(kCity, "/head.pl", cookie).body, "href=\"/main.pl?look=1\""));
    struct Step {
        std::string target, room;
        std::vector<std::string> exits;
    };
    // Exits named 1.N lead out and exits named 2.N lead back. For example, 1.130 goes from the
    // square to the bank and 2.130 returns. The last look confirms that the walk left the
    // character in the club.
    const std::vector<Step> walk = {
        {"/main.pl?look=1", "Зал воинов", {"1.100", "1.200"}},
        {"/main.pl?path=1.100", "Центральная площадь", {"2.100", "1.120", "1.130"}},
        {"/main.pl?path=1.130", "Банк", {"2.130"}},
        {"/main.pl?path=2.130", "Центральная площадь", {"2.100", "1.120", "1.130"}},
        {"/main.pl?path=1.120", "Магазин", {"2.120"}},
        {"/main.pl?path=2.120", "Центральная площадь", {"2.100", "1.120", "1.130"}},
        {"/main.pl?path=2.100", "Зал воинов", {"1.100", "1.200"}},
        {"/main.pl?path=1.200", "Бойцовский клуб", {"2.200"}},
        {"/main.pl?look=1", "Бойцовский клуб", {"2.200"}},
    };
    // The steps run in order, and each moves the character on from where the previous step left
    // it.
    for (const Step& s : walk) {
        SCOPED_TRACE(s.target);
        const std::string page = Get(kCity, s.target, cookie).body;
        // Every listed exit, the way back included, must be a link on the page.
        EXPECT_TRUE(Contains(page, "<H3 id=\"room\">" + Cp(s.room) + "</H3>"));
        for (const std::string& exit : s.exits) EXPECT_TRUE(Contains(page, "href=\"/main.pl?path=" + exit + "\"")) << exit;
    }
}
