/*
 * Checks helpers of the transfers code that build addresses and HTML, plus one lookup over the
 * network. PageScriptKind maps an address to a kind by the first marker found, two predicates test
 * frame names, BuildCityButtons turns a pugixml city list into a script and buttons, and
 * VersionText reads a version from a program file. CTradeInfoLookup turns a trade site's answer
 * into an escaped chat line, and its Start is run against a loopback server swapped into the
 * Deployment hosts and then restored. Expected text goes through W because these helpers work in
 * CP1251.
 */
#include "transfers/CTradeInfoLookup.h"
#include "transfers/IScriptRunner.h"
#include "transfers/TransferUtils.h"

#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/ManualEventLoop.h"
#include "core/net/HttpSession.h"
#include "common/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>

using qv::TransferUtils;

namespace {
// Turns a UTF-8 literal into CP1251 so expectations match the helpers' output byte for byte.
std::string W(const char* utf8) { return qv::Cp1251::FromUtf8(utf8); }
}  // namespace

TEST(TransferUtils, PageScriptKindTakesTheFirstMarkerInOrder) {
    struct Case { const char* address; int kind; };
    // exchange.pl counts only with setkredit; an address with no known marker, or an empty one,
    // gives -1.
    const Case cases[] = {
        {"http://c.arenagame.com/buttons.pl?battle=1", 0},
        {"http://c.arenagame.com/shop.pl?main.pl", 1},  // both: shop first
        {"http://c.arenagame.com/flshop.pl", 1},        // "shop.pl" is tested before "flshop.pl"
        {"/commission.pl", 2},
        {"/exchange.pl?setkredit=5", 3},
        {"/exchange.pl", -1},
        {"/dungeon.pl", 4}, {"/dungeon0.pl", 4}, {"/dungeon1.pl", 4},
        {"/station.pl", 5}, {"/repare.pl", 6}, {"/post.pl", 7}, {"/vote.pl", 8},
        {"/dtower.pl", 10}, {"/bank.pl", 11}, {"/house.pl", 12}, {"/main.pl?edit=1", 13},
        {"/inf.pl", -1}, {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(TransferUtils::PageScriptKind(c.address), c.kind) << c.address;
}

TEST(TransferUtils, FrameNameTests) {
    // In these cases both behave as case-sensitive prefix tests: "mainframe" and "head2" pass,
    // while "Main" and "xhead" do not.
    EXPECT_TRUE(TransferUtils::IsMainFrameName("main"));
    EXPECT_TRUE(TransferUtils::IsMainFrameName("mainframe"));
    EXPECT_FALSE(TransferUtils::IsMainFrameName("mai"));
    EXPECT_FALSE(TransferUtils::IsMainFrameName("Main"));
    EXPECT_TRUE(TransferUtils::IsHeadFrameName("head2"));
    EXPECT_FALSE(TransferUtils::IsHeadFrameName("hea"));
    EXPECT_FALSE(TransferUtils::IsHeadFrameName("xhead"));
}

TEST(TransferUtils, CityButtons) {
    pugi::xml_document doc;
    doc.load_string(
        "<cities><city caption='Столица' subHost='capitalcity.arenagame.com'/>"
        "<city caption='Sun' subHost='suncity.arenagame.com'/></cities>");
    // The script comes first, then one button per city in document order, its caption as the label
    // and its subHost passed to LogCity.
    const std::string want = W(
        "\n<script language=javascript>function LogCity(city){var form=document.forms(0);var url ='http://'+city+"
        "'/zayavka.pl?logs='+form.logs.value.replace(/\\./g,'_')+'&filter='+form.filter.value;location.href=url;}"
        "</script>\r\n<div id='qvzav'>"
        "<INPUT TYPE=button value='Столица' onclick=\"LogCity('capitalcity.arenagame.com');\">"
        "<INPUT TYPE=button value='Sun' onclick=\"LogCity('suncity.arenagame.com');\"></div>");
    EXPECT_EQ(TransferUtils::BuildCityButtons(doc.child("cities")), want);
}

TEST(TransferUtils, VersionText) {
    EXPECT_EQ(TransferUtils::VersionText(), QV_VERSION_TEXT);
    // The program file at /proc/self/exe gives the same text as the call without an argument; a
    // path that does not exist gives an empty string.
    EXPECT_EQ(TransferUtils::VersionText("/proc/self/exe"), QV_VERSION_TEXT);
    EXPECT_EQ(TransferUtils::VersionText("/etc/hostname-that-is-not-there"), "");
}

TEST(TradeInfoLookup, LineFromTheAnswer) {
    const std::string img = "img.arenagame.com";
    const std::string page = W(
        "<img src='http://img.arenagame.com/i/klan/Wolves.gif'><nobr>[12]</nobr>"
        "<div>Рейтинг: -3</div><div class='error'>нет сделок</div>");
    // The arguments are the nick, the fetched page, the trade host and the image host.
    const std::string line = qv::CTradeInfoLookup::BuildLine("Bob", page, "trade.example.org", img);
    // The image gains an alt from its file name without .gif, the bracketed nobr text follows the
    // nick, -3 is shown red, and the error text appears red in brackets before the search link.
    EXPECT_EQ(line, W("<b>trade.example.org:</b> Информация о "
                      "<img src='http://img.arenagame.com/i/klan/Wolves.gif' alt='Wolves'><SPAN>Bob</SPAN> [12]"
                      " <font color='red'>-3</font> <b>[<font color='red'>нет сделок</font>]</b>"
                      " <a href='http://trade.example.org/search.php?nick=Bob' target='_blank'> | </a>"));
    // An empty answer yields only the host and the loading-error text.
    EXPECT_EQ(qv::CTradeInfoLookup::BuildLine("Bob", "", "trade.example.org", img),
              W("<b>trade.example.org:</b> Ошибка при загрузке"));

    struct Case { const char* rating; const char* colour; };
    // The colour follows the rating's sign: 0 is black, 5 green, -3 red, and "0,5", written with a
    // comma, is still green.
    for (const Case c : {Case{"0", "black"}, Case{"5", "green"}, Case{"-3", "red"}, Case{"0,5", "green"}}) {
        const std::string l = qv::CTradeInfoLookup::BuildLine(
            "x", W("<div>Рейтинг: ") + c.rating + "</div>", "t", img);
        EXPECT_NE(l.find(std::string("<font color='") + c.colour + "'>" + c.rating + "</font>"), std::string::npos)
            << c.rating;
    }
    // Nothing found: just the nick and the link.
    EXPECT_EQ(qv::CTradeInfoLookup::BuildLine("x", "<html></html>", "t", img),
              W("<b>t:</b> Информация о <SPAN>x</SPAN> <a href='http://t/search.php?nick=x' target='_blank'> | </a>"));
}

TEST(TradeInfoLookup, OutsideTextCannotBreakOutOfThePageOrScript) {
    const std::string page = "<nobr>[<script>alert(1)</script>]</nobr><div class='error'>x'); evil('</div>";
    // Angle brackets from the page become entities and quotes become &#39;; ChatScript escapes
    // quote, backslash and newline so the text stays inside its script string.
    const std::string line = qv::CTradeInfoLookup::BuildLine("a'b", page, "t", "img");
    EXPECT_EQ(line.find("<script>"), std::string::npos);
    EXPECT_NE(line.find("[&lt;script&gt;alert(1)&lt;/script&gt;]"), std::string::npos);
    EXPECT_NE(line.find("x&#39;); evil(&#39;"), std::string::npos);
    EXPECT_EQ(qv::CTradeInfoLookup::ChatScript("a'b\\c\nd"), "top.QV.addChat('a\\'b\\\\c\\nd', true);");
}

namespace {
// Collects each script passed to RunScript instead of running it.
struct Recorder : qv::IScriptRunner {
    std::vector<std::string> scripts;
    void RunScript(const std::string& s) override { scripts.push_back(s); }
};
}  // namespace

TEST(TradeInfoLookup, StartFetchesTheListPageAndAddsTheChatLine) {
    qvtest::LoopbackHttpServer server([](const qvtest::HttpTestRequest& r) {
        qvtest::HttpTestResponse res;
        res.body = qv::Cp1251::FromUtf8("<nobr>[7]</nobr>") + r.target;
        return res;
    });
    qv::HttpSession::Open().SetProxy(false, "", 0);
    // The hosts are restored right after the wait, before any ASSERT can end the test, so later
    // tests see the saved hosts again.
    const qv::Deployment saved = qv::Hosts();
    qv::Deployment hosts = saved;
    hosts.tradeInfoHost = server.HostPort();
    qv::SetHosts(hosts);
    qv::ManualEventLoop loop;
    Recorder chat;
    qv::CTradeInfoLookup::Start(W("Вася"), loop, chat);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (chat.scripts.empty() && std::chrono::steady_clock::now() < end) loop.WaitAndRun(20);
    qv::SetHosts(saved);
    ASSERT_EQ(chat.scripts.size(), 1u);
    // The CP1251 nick is percent-escaped in the list.php request.
    EXPECT_EQ(server.Requests().at(0).target, "/list.php?nick=%C2%E0%F1%FF");
    EXPECT_EQ(chat.scripts[0].rfind("top.QV.addChat('<b>" + server.HostPort() + ":</b> ", 0), 0u);
    // The nick is followed by the bracketed 7 taken from the server's answer.
    EXPECT_NE(chat.scripts[0].find(W("<SPAN>Вася</SPAN> [7]")), std::string::npos);
    EXPECT_NE(chat.scripts[0].find("', true);"), std::string::npos);
}
