// The demo site's parts for the character and battle windows: the restless character whose
// short info moves on at every look, and battle applications posted to zayavka.pl.

#include <gtest/gtest.h>

#include <iconv.h>
#include <string>

#include "DemoSiteProcess.h"
#include "DemoText.h"
#include "TestHttp.h"

using qvtest::Cp;
using qvtest::DemoSiteProcess;
using qvtest::Percent;
using qvtest::HttpReply;
using qvtest::TestHttp;

namespace {

// Every request of this suite goes to this host, passed to TestHttp::Send as its host argument.
const std::string kCity = "capitalcity.arenagame.com";

std::string Value(const std::string& info, const std::string& key) {
    const size_t p = info.find(key + "=");
    if (p == std::string::npos) return "<none>";
    const size_t b = p + key.size() + 1;
    return info.substr(b, info.find("\r\n", b) - b);
}

// One demo site process serves every test of this suite. SetUpTestSuite starts it and
// TearDownTestSuite kills it, so any state the site keeps carries over between these tests.
class DemoCharactersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        site_ = new DemoSiteProcess();
        ASSERT_TRUE(site_->Start()) << "first line: " << site_->FirstLine();
    }
    static void TearDownTestSuite() {
        delete site_;
        site_ = nullptr;
    }
    // Opens a new connection for each request. An empty cookie adds no Cookie header, which makes
    // a guest request, and a non-empty body adds the form content type.
    static HttpReply Send(const std::string& method, const std::string& target, const std::string& cookie,
                          const std::string& body = {}) {
        TestHttp http(site_->Port());
        std::vector<std::pair<std::string, std::string>> headers;
        if (!cookie.empty()) headers.push_back({"Cookie", cookie});
        if (!body.empty()) headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
        return http.Send(method, target, kCity, headers, body);
    }
    static DemoSiteProcess* site_;
};

DemoSiteProcess* DemoCharactersTest::site_ = nullptr;

// Each GET counts as one look, so the rows are checked in the order they run. The first and last
// rows are the same offline state.
TEST_F(DemoCharactersTest, WandererMovesOnAtEveryLook) {
    const std::string target = "/inf.pl?login=" + Percent(Cp("Странник")) + "&short=1";
    struct Step {
        const char* room;
        const char* online;
        bool battle;
    };
    const Step steps[] = {{"", "Персонаж не в игре", false},
                          {"Зал воинов", "Персонаж сейчас в игре", false},
                          {"Торговая площадь", "Персонаж сейчас в игре", false},
                          {"Арена", "Персонаж сейчас в игре", true},
                          {"", "Персонаж не в игре", false}};
    for (const Step& s : steps) {
        const HttpReply r = Send("GET", target, "");
        ASSERT_EQ(r.status, 200);
        EXPECT_EQ(Value(r.body, "login"), Cp("Странник"));
        EXPECT_EQ(Value(r.body, "room_name"), Cp(s.room));
        EXPECT_EQ(Value(r.body, "login_online"), Cp(s.online));
        EXPECT_EQ(Value(r.body, "battle_id").empty(), !s.battle) << s.room;
    }
}

TEST_F(DemoCharactersTest, PostedApplicationsAreShown) {
    const std::string cookie = "battle=" + Percent(Cp("Сова"));
    struct Case {
        std::string body, type, detail;
    };
    const Case cases[] = {
        {"level=fiz&my_id=abc&open=" + Percent(Cp("Подать заявку")), "Физический поединок", "один на один"},
        {"level=group&my_id=abc&timeout=1&startime=600&nlogin1=3&levellogin1=99&nlogin2=2&levellogin2=0&k=1&cmt=" +
             Percent(Cp("к воротам")) + "&open=" + Percent(Cp("Начнем месилово! :)")),
         "Групповой поединок", "бойцов: 3 против 2, начало через 10 мин., таймаут 1 мин., кулачный"},
        {"level=haos&my_id=abc&startime2=900&timeout=5&levellogin1=3&k=0&nlogin=1&mut_hidden=on&open=%CF%EE%E4%E0%F2%FC+"
         "%E7%E0%FF%E2%EA%F3&cmt=&all=0",
         "Хаотический поединок", "бойцов: 20, начало через 15 мин., таймаут 5 мин., невидимки"},
    };
    for (const Case& c : cases) {
        // Every case posts to the query level=group while the body's level differs, so the type
        // shown must come from the body.
        const HttpReply r = Send("POST", "/zayavka.pl?level=group", cookie, c.body);
        ASSERT_EQ(r.status, 200) << c.type;
        EXPECT_NE(r.body.find(Cp("Ваша заявка подана")), std::string::npos) << c.type;
        EXPECT_NE(r.body.find(Cp(c.type)), std::string::npos) << c.type;
        EXPECT_NE(r.body.find(Cp(c.detail)), std::string::npos) << r.body;
        // The character named in the cookie must appear in the reply.
        EXPECT_NE(r.body.find(Cp("Сова")), std::string::npos);
    }
    // The comment is shown as text, not as markup.
    const HttpReply r = Send("POST", "/zayavka.pl", cookie,
                             "level=fiz&my_id=1&open=1&cmt=%3Cb%3Ex%3C%2Fb%3E");
    EXPECT_NE(r.body.find("&lt;b&gt;x&lt;/b&gt;"), std::string::npos);
    // Without a character, or without a request, the usual page.
    EXPECT_EQ(Send("POST", "/zayavka.pl", "", cases[0].body).body.find(Cp("Ваша заявка подана")), std::string::npos);
    // This body has no open field, so it is not taken as a request.
    EXPECT_EQ(Send("POST", "/zayavka.pl", cookie, "level=group&my_id=1").body.find(Cp("Ваша заявка подана")),
              std::string::npos);
}

}  // namespace
