// The demo site's pages behind the client's menu entries: the order office's lists, the bank's
// rates, the moderators' rooms, the pet and the training fight.

#include <gtest/gtest.h>

#include <string>

#include "DemoSiteProcess.h"
#include "DemoText.h"
#include "TestHttp.h"

using qvtest::Cp;
using qvtest::DemoSiteProcess;
using qvtest::HttpReply;
using qvtest::Percent;
using qvtest::TestHttp;

namespace {

// Host of the city pages and of the login post.
const std::string kCity = "capitalcity.arenagame.com";
// Host of the order office pages, given as Get's host argument.
const std::string kOffice = "www.orvane-order.org";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Logs in once per suite as a moderator and keeps the login cookie in cookie_, so every test acts
// as that character unless it asks for a guest.
class DemoServicesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        site_ = new DemoSiteProcess();
        ASSERT_TRUE(site_->Start()) << "first line: " << site_->FirstLine();
        TestHttp http(site_->Port());
        HttpReply r = http.Send("POST", "http://" + kCity + "/enter.pl", kCity,
                                {{"Content-Type", "application/x-www-form-urlencoded"}},
                                "login=" + Percent(Cp("Модератор Лис")) + "&psw=secret");
        // Reply header names are looked up in lower case. The Set-Cookie value starting with
        // "battle=" is cut at its first ';', so "battle=X; Domain=...; Path=/" gives "battle=X".
        // If several values match, the last one wins.
        auto range = r.headers.equal_range("set-cookie");
        for (auto it = range.first; it != range.second; ++it)
            if (it->second.rfind("battle=", 0) == 0) cookie_ = it->second.substr(0, it->second.find(';'));
        // Without the cookie, the logged-in checks below would run as a guest.
        ASSERT_FALSE(cookie_.empty());
    }
    static void TearDownTestSuite() {
        delete site_;
        site_ = nullptr;
    }
    // loggedIn=false passes an empty cookie, for the pages a guest sees.
    static HttpReply Get(const std::string& host, const std::string& target, bool loggedIn = true) {
        TestHttp http(site_->Port());
        return http.Get(host, target, loggedIn ? cookie_ : std::string());
    }

    static DemoSiteProcess* site_;
    static std::string cookie_;
};

DemoSiteProcess* DemoServicesTest::site_ = nullptr;
std::string DemoServicesTest::cookie_;

// Each row names a host, a path, the expected status and a text the body must hold. The 404 rows
// must still carry their own message.
TEST_F(DemoServicesTest, MenuPagesAnswerWithTheirContent) {
    struct Case {
        std::string host, target;
        int status;
        std::string text;  // UTF-8
    } cases[] = {
        {kOffice, "/zk_za.php", 200, "Монитор заявок"},
        {kOffice, "/l_t_f.php?page=1", 200, "Лекари"},
        {kOffice, "/l_t_f.php?page=2", 200, "Наёмники"},
        {kOffice, "/l_t_f.php?page=7", 200, "Воры ЧС"},
        {kOffice, "/l_t_f.php?page=9", 404, "Такого списка нет."},
        {kOffice, "/forumtopics.php?ForumID=105", 200, "Форум программы"},
        {kOffice, "/forumtopics.php?ForumID=1", 404, "Такого раздела форума нет."},
        {kCity, "/bank.pl?history=1", 200, "Курс екро к кредитам"},
        {kCity, "/main.pl?pet=1", 200, "Волчонок Серый"},
        {kCity, "/train.pl", 200, "Тренировочный бой"},
        {kCity, "/light.pl", 200, "Комната модераторов (Свет)"},
        {kCity, "/dark.pl", 200, "Комната модераторов (Тьма)"},
    };
    for (const Case& c : cases) {
        const HttpReply r = Get(c.host, c.target);
        EXPECT_EQ(r.status, c.status) << c.target;
        EXPECT_TRUE(Contains(r.body, Cp(c.text))) << c.target;
        // A generic "Not found" body fails even when the status is right, so the 404 rows must
        // come from the pages themselves.
        EXPECT_FALSE(Contains(r.body, "Not found")) << c.target;
    }
}

TEST_F(DemoServicesTest, BankShowsAWeekOfRatesAndTheMainPageLeadsToThePetAndTheFight) {
    const HttpReply bank = Get(kCity, "/bank.pl?history=1", false);
    size_t rows = 0;
    // Counts each "<tr><td>" start, searching on from one past the last match so no match is
    // counted twice. A week gives seven.
    for (size_t at = bank.body.find("<tr><td>"); at != std::string::npos; at = bank.body.find("<tr><td>", at + 1)) ++rows;
    EXPECT_EQ(rows, 7u);
    const HttpReply main = Get(kCity, "/main.pl");
    // The main page must link to the pet and the training fight that the table above reached
    // directly.
    EXPECT_TRUE(Contains(main.body, "href=\"/main.pl?pet=1\""));
    EXPECT_TRUE(Contains(main.body, "href=\"/train.pl\""));
    // The healing scroll asks for its target, so the client's cast dialog offers the name box.
    EXPECT_TRUE(Contains(main.body, "'scroll_heal','11','target'"));
    // Guests are sent to the door, not into the character's places.
    EXPECT_FALSE(Contains(Get(kCity, "/main.pl?pet=1", false).body, Cp("Волчонок")));
}

TEST_F(DemoServicesTest, ModeratorRoomTakesTheClientsSilencePost) {
    TestHttp http(site_->Port());
    // The target name carries "<b>", which the reply must show escaped. The post goes to the light
    // room with the query qvpost=1.
    const HttpReply r = http.Send("POST", "http://" + kCity + "/light.pl?qvpost=1", kCity,
                                  {{"Content-Type", "application/x-www-form-urlencoded"}, {"Cookie", cookie_}},
                                  "silence=" + Percent(Cp("Сова<b>")) + "&time=30&sd4=d1");
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(Contains(r.body, Cp("Заклятие молчания наложено на Сова&lt;b&gt; на 30 мин.")));
    EXPECT_TRUE(Contains(r.body, "id=greh"));
    // The dark room takes the forum silence field fsilence, and its time is likewise echoed in
    // minutes.
    const HttpReply forum = http.Send("POST", "http://" + kCity + "/dark.pl?qvpost=1", kCity,
                                      {{"Content-Type", "application/x-www-form-urlencoded"}, {"Cookie", cookie_}},
                                      "fsilence=" + Percent(Cp("Мрак")) + "&time=60");
    EXPECT_TRUE(Contains(forum.body, Cp("Форумная молчанка наложена на Мрак на 60 мин.")));
    // The moderator newcomer is of the light order in the online list the client reads.
    EXPECT_TRUE(Contains(Get(kCity, "/buttons.pl?list=1").body, "myalign=parseFloat('1.5')"));
}

TEST_F(DemoServicesTest, PetEatsAndTrainingFightStrikes) {
    // Feeding goes through query fields on main.pl. The reply names the food eaten and shows
    // satiety at 100.
    const HttpReply fed = Get(kCity, "/main.pl?pet=1&eat=pet&food=1&autoback");
    EXPECT_TRUE(Contains(fed.body, Cp("Волчонок Серый съел кусок мяса.")));
    EXPECT_TRUE(Contains(fed.body, "id=satiety>100<"));

    // Round 1: the dummy blocks zone 1. A strike at the head goes through, the chest is blocked.
    const HttpReply round = Get(kCity, "/train.pl?round=0&hp=100&attack=0,1&defend=2");
    EXPECT_TRUE(Contains(round.body, "id=round>1<"));
    EXPECT_TRUE(Contains(round.body, Cp("Вы ударили манекен в голову: -9 HP")));
    EXPECT_TRUE(Contains(round.body, Cp("Манекен закрыл грудь, удар не прошёл")));
    EXPECT_TRUE(Contains(round.body, "top.Battle = window"));
    // A beaten dummy ends the fight; Attack() then does nothing.
    const HttpReply last = Get(kCity, "/train.pl?round=3&hp=5&attack=0,2&defend=0");
    EXPECT_TRUE(Contains(last.body, "id=dummyhp>0<"));
    EXPECT_TRUE(Contains(last.body, Cp("Манекен повержен.")));
    EXPECT_TRUE(Contains(last.body, "if (true) return;"));
    // The client's thaw asks the page again.
    EXPECT_TRUE(Contains(Get(kCity, "/train.pl?round=2&hp=80&refresh=1").body, Cp("Бой обновлён: разморозка прошла.")));
}

}  // namespace
