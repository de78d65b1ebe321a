/*
 * Tests RewriteCharacterInfo, which edits a character info page in place using a test snapshot.
 * Each test feeds a small page and compares the whole result, or counts markers on a fixture page.
 * The rules shown are: errtrap calls become qvtrap, a helper script goes after the first script
 * end, copy buttons go after the first "<td>" that follows the drwfl login, and the gifts and
 * questionnaire blocks fold into toggled divs. A finished-battles row follows the city row, and a
 * client script goes after the second "<hr size=". A page with no script end is returned
 * unchanged.
 */
#include <gtest/gtest.h>

#include "pages/CharacterInfoRewriter.h"
#include "RewriteTestSupport.h"

namespace qv {
namespace {

using test::C;
using test::Count;
using test::TestSnapshot;

// Takes the page by value, so the caller's original stays available to compare against the
// rewritten copy.
std::string Rewrite(std::string text) {
    RewriteCharacterInfo(text, TestSnapshot());
    return text;
}

// The helper block expected straight after the first script end. It defines HSD, which the gift
// and questionnaire fold links call, and qvtrap, which replaces errtrap.
const std::string kScript = C(
    "\n<script language=javascript>\nfunction HSD(a){\nvar ob=document.getElementById(a);\n"
    "ob.style.display = ob.style.display!='none'?'none':'block';\n}\n"
    "function qvtrap(nick){document.write('<IMG SRC=http://img.arenagame.com/i/lock3.gif WIDTH=20 HEIGHT=15 "
    "ALT=\"Приватное сообщение\" onclick=\"external.OnPrivate(\\''+nick+'\\')\" style=\"cursor:hand\">');}</script>");

// With neither "</script>" nor "</SCRIPT>" present, no rule fires, not even the errtrap rename or
// the gift fold, although their markers are in the text.
TEST(CharacterInfo, PageWithoutScriptEndIsLeftAlone) {
    const std::string page = C("errtrap('x'); Подарки:<BR>a</td><hr a><hr b>");
    EXPECT_EQ(Rewrite(page), page);
}

// The trace: errtrap('n') is renamed, and kScript follows the first "</script>". The login Bob,
// taken from drwfl, builds the three buttons placed right after the next "<td>". The client block
// lands after "<hr size=2>" and before "z".
TEST(CharacterInfo, ScriptLockButtonsAndClientBlock) {
    const std::string page = "<script>errtrap('n');</script><SCRIPT>drwfl(\"Bob\",1);</SCRIPT><td>x</td>"
                             "<hr size=1>y<hr size=2>z";
    const std::string out = Rewrite(page);
    const std::string buttons = C(
        "<script>var turl='http://'+document.location.hostname+'/inf.pl?login=Bob';var surl=\"\";"
        "surl+=\"<input type='button' value='Ссылка' onclick=\\\"window.clipboardData.setData('Text','\"+turl+\"')\\\">\";"
        "surl+=\" <input type='button' value='Логин' onclick=\\\"window.clipboardData.setData('Text','Bob')\\\">\";"
        "surl+=\" <input type='button' value='Анализ поединков' onclick=\\\"external.BattleAnalyzerSetLogin('Bob')\\\">\";"
        "document.write(surl);</script>");
    EXPECT_EQ(out, "<script>qvtrap('n');</script>" + kScript + "<SCRIPT>drwfl(\"Bob\",1);</SCRIPT><td>" + buttons +
                       "x</td><hr size=1>y<hr size=2>"
                       "<script language=javascript>document.write(external.QVInfScript(\"Bob\"));</script>z");
    // One rule only: no client block.
    const std::string single = Rewrite("<script></script><hr size=1>x");
    // With no drwfl login, one "<hr size=" alone gets no client block.
    EXPECT_EQ(single.find("QVInfScript"), std::string::npos);
    // The upper-case script end is used when there is no lower-case one.
    EXPECT_EQ(Rewrite("<SCRIPT></SCRIPT>"), "<SCRIPT></SCRIPT>" + kScript);
}

// In the first case, the div closes before "&nbsp;<BR>" and stays open. In the second, a "see all
// gifts" link follows, so the div closes before "</td>" and starts hidden with display:none.
TEST(CharacterInfo, GiftsFoldOpenOrClosed) {
    const std::string gifts = C("<script></script>Подарки:<BR><img a><img b>&nbsp;<BR><small>2</small>");
    EXPECT_EQ(Rewrite(gifts), "<script></script>" + kScript +
                                  C("<a href=\"javascript:HSD('podDiv');\">Подарки</a><div id='podDiv'>") +
                                  "<img a><img b></i></div>&nbsp;<BR><small>2</small>");
    const std::string linked = C("<script></script>Подарки:<BR><img a></td>"
                                 "<A>Нажмите сюда, чтобы увидеть все подарки...</A>");
    EXPECT_EQ(Rewrite(linked), "<script></script>" + kScript +
                                   C("<a href=\"javascript:HSD('podDiv');\">Подарки</a>"
                                     "<div id='podDiv' style='display:none;'><img a></i></div></td>"
                                     "<A>Нажмите сюда, чтобы увидеть все подарки...</A>"));
}

// The H3 heading becomes a link toggling ankDiv. ":smile:" and ":hmm:" become smile images,
// ":none:" is left as text, and the div closes before "</td>" with a newline added.
TEST(CharacterInfo, QuestionnaireFoldsAndShowsSmileys) {
    const std::string page =
        C("<script></script><tr><td><H3>Анкетные данные</H3>Имя :smile: :hmm: :none:</td></tr>rest");
    EXPECT_EQ(Rewrite(page),
              "<script></script>" + kScript + "<tr><td>" +
                  C("<a href=\"javascript:HSD('ankDiv');\">Aнкетные данные</a><div id='ankDiv'>Имя ") +
                  "<img src='http://img.arenagame.com/i/smile/smile.gif'> "
                  "<img src='http://img.arenagame.com/i/smile/hmm.gif'> :none:</div>\n</td></tr>rest");
}

// CityHostOfWord maps the first word of the bold cell to a host; both "sun" and "suncity" give
// suncity.
TEST(CharacterInfo, FinishedBattlesLinkFollowsTheCityWord) {
    struct Case {
        const char* word;
        const char* host;
    };
    const Case cases[] = {
        {"sun", "suncity.arenagame.com"},
        {"suncity", "suncity.arenagame.com"},
        {"Abandoned", "dungeon.arenagame.com"},
        {"New", "newcapitalcity.arenagame.com"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CityHostOfWord(c.word, TestSnapshot()), c.host);
        // The finished-battles row must follow the row holding the city word directly, with a link
        // filtered by the login Bob.
        const std::string page = std::string("<script>drwfl(\"Bob\",1)</script><tr><td style=\"font-weight:bold\">") +
                                 c.word + " town</td></tr>end";
        const std::string row = "<tr><td class=menutop align=center><a href='http://" + std::string(c.host) +
                                "/zayavka.pl?logs=1&date=&filter=Bob' target=_blank>" +
                                C("Завершенные поединки") + "</a></td></tr>";
        const std::string out = Rewrite(page);
        EXPECT_NE(out.find(std::string(c.word) + " town</td></tr>" + row + "end"), std::string::npos) << c.word;
    }
}

// On a real page, each rule fires exactly once, and no errtrap is left because every call is
// renamed.
TEST(CharacterInfo, FixturePageGetsEveryBlock) {
    const std::string out = Rewrite(test::ReadFixturePage("kind16-inf.html"));
    EXPECT_EQ(Count(out, "errtrap"), 0u);
    EXPECT_EQ(Count(out, "BattleAnalyzerSetLogin"), 1u);
    EXPECT_EQ(Count(out, "id='podDiv'>"), 1u);
    EXPECT_EQ(Count(out, "id='ankDiv'>"), 1u);
    EXPECT_EQ(Count(out, "/i/smile/smile.gif"), 1u);
    EXPECT_EQ(Count(out, "suncity.arenagame.com/zayavka.pl?logs=1"), 1u);
    EXPECT_EQ(Count(out, "QVInfScript"), 1u);
}

}  // namespace
}  // namespace qv
