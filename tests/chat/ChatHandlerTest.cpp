/*
 * Tests the chat handler: how it rewrites incoming chat lines and what scripts and notices it
 * raises for them, its alert rules with their scripts and automatic answers, outgoing messages and
 * events, the character menu and its commands, contacts, silence and the rune lookup. ChatFixture
 * builds settings, a session, a recording host, a notice recorder, a rule list and a base XML
 * tree, then one CChatHandler over all of them. Tests change settings or the session after the
 * handler exists and still expect the new values to apply, so the handler reads them at call time.
 * Results are read back from host.scripts, host.calls, notices.notices and the tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ChatTestSupport.h"
#include "chat/CChatHandler.h"
#include "chat/CChatLog.h"
#include "chat/CFlashList.h"
#include "core/MessageBoxes.h"
#include "core/TMyRegistry.h"
#include "model/GameSession.h"

namespace qv {
namespace {

using test::Cp;
using test::Utf;

struct ChatFixture : ::testing::Test {
    TMyRegistry settings{"/nonexistent-chat-test/", false};
    GameSession session;
    test::RecordingHost host;
    test::NoticeRecorder notices;
    CFlashList rules;
    // Members are destroyed in reverse order, so chat goes before doc and never outlives the tree
    // that root points into.
    pugi::xml_document doc;
    pugi::xml_node root;
    std::unique_ptr<CChatHandler> chat;

    void SetUp() override {
        // The qusers list starts with one black-listed name and one saved fighter;
        // BlackListedSenderDropped, SavedFighterIsNotBlack and the contact count in
        // AddToContactSkipsBlankAndDuplicates all depend on exactly these two items.
        root = doc.append_child("base");
        pugi::xml_node qusers = root.append_child("qusers");
        pugi::xml_node black = qusers.append_child("item");
        black.append_attribute("black") = "1";
        black.text().set("Злодей");
        qusers.append_child("item").text().set("Друг");  // a saved fighter, not black
        session.characterName = Cp("Я");
        // Logging stays off here, and the handler gets no log; ChatLogGetsLineBeforeBlackList
        // builds its own handler with both turned on.
        settings.SaveChatLogs = false;
        chat = std::make_unique<CChatHandler>(settings, session, host, rules, root, nullptr);
    }
};

// One chat line with the character's name and the three settings it runs under, plus the line,
// scripts and notices it must produce; an empty expected line means the line is dropped.
struct ParseCase {
    const char* name;
    std::string me;  // UTF-8
    // Cases set it to 1 when the private message should also open a chat tab.
    int newOnPrivate;
    // Cases set it to 1 when a private message to the character should raise a notice.
    int popup;
    bool clan;
    std::string line;      // UTF-8
    std::string expected;  // UTF-8
    std::vector<std::string> scripts;  // UTF-8
    std::vector<std::string> notices;  // UTF-8
};

// Each parameter gets a fresh fixture, so scripts and notices from one case never leak into the
// next.
class ChatParseTest : public ChatFixture, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ChatParseTest, HandlesLine) {
    const ParseCase& c = GetParam();
    // The name and settings are set after SetUp and before parsing; the empty name in some cases
    // overrides the one SetUp gave.
    session.characterName = Cp(c.me);
    settings.newOnPrivate = c.newOnPrivate;
    settings.popup = c.popup;
    settings.HiliteKlanPrivate = c.clan;
    EXPECT_EQ(Utf(chat->ChatParse(Cp(c.line))), c.expected);
    std::vector<std::string> scripts;
    for (const auto& s : host.scripts) scripts.push_back(Utf(s));
    EXPECT_EQ(scripts, c.scripts);
    EXPECT_EQ(notices.notices, c.notices);
}

// The time prefix passes through parsing untouched, as PrivateToMeOpensTabAndNotice shows.
const std::string kTime = "<font class=date>12:34</font> ";

// Worked cases: the notice drops tags, so "привет <b>тебе</b>" becomes " привет тебе"; a private
// from the character to one trimmed name opens that tab, but two names open none; a black-listed
// sender returns ""; with no character name the black list is skipped; in a bracket group each
// comma-separated item gets its own span and keeps its leading space; only the first of adjacent
// groups is wrapped, and a group holding another "[" is left alone; quotes and backslashes are
// escaped in the tab script.
INSTANTIATE_TEST_SUITE_P(
    Lines, ChatParseTest,
    ::testing::Values(
        ParseCase{"PrivateToMeOpensTabAndNotice", "Я", 1, 1, false,
                  kTime + "[<SPAN>Боб</SPAN>] private [Я] привет <b>тебе</b>",
                  kTime + "[<SPAN>Боб</SPAN>] private [Я] привет <b>тебе</b>",
                  {"top.QV.ChatTabs.Add(\"Боб\")"},
                  {"Получено сообщение от:\r\nБоб\r\n привет тебе"}},
        ParseCase{"PrivateToMeWithoutTabsOnlyNotice", "Я", 0, 1, false,
                  "[<SPAN>Боб</SPAN>] private [Я]", "[<SPAN>Боб</SPAN>] private [Я]", {},
                  {"Получено сообщение от:\r\nБоб"}},
        ParseCase{"PrivateToMeNoPopup", "Я", 1, 0, false, "[<SPAN>Боб</SPAN>] private [Я] x",
                  "[<SPAN>Боб</SPAN>] private [Я] x", {"top.QV.ChatTabs.Add(\"Боб\")"}, {}},
        ParseCase{"FromMeToOneTrimmedRecipient", "Я", 1, 1, false,
                  "[<SPAN>Я</SPAN>] private [ Алиса ] hi", "[<SPAN>Я</SPAN>] private [ Алиса ] hi",
                  {"top.QV.ChatTabs.Add(\"Алиса\")"}, {}},
        ParseCase{"FromMeToTwoRecipientsNoTab", "Я", 1, 1, false,
                  "[<SPAN>Я</SPAN>] private [Алиса,Боб] hi",
                  "[<SPAN>Я</SPAN>] private [Алиса,Боб] hi", {}, {}},
        ParseCase{"BlackListedSenderDropped", "Я", 1, 1, false,
                  "[<SPAN>Злодей</SPAN>] private [Я] x", "", {}, {}},
        ParseCase{"SavedFighterIsNotBlack", "Я", 0, 0, false, "[<SPAN>Друг</SPAN>] x",
                  "[<SPAN>Друг</SPAN>] x", {}, {}},
        ParseCase{"NoCharacterSkipsBlackList", "", 1, 1, false, "[<SPAN>Злодей</SPAN>] x",
                  "[<SPAN>Злодей</SPAN>] x", {}, {}},
        ParseCase{"BracketGroupWrapped", "Я", 0, 0, false,
                  "[<SPAN>Боб</SPAN>] private [Я] [ a, b ] x",
                  "[<SPAN>Боб</SPAN>] private [Я] [ <span>a</span>, <span> b</span> ] x", {}, {}},
        ParseCase{"AdjacentGroupsOnlyFirst", "Я", 0, 0, false,
                  "[<SPAN>Боб</SPAN>] private [Я] [a][b] [c]",
                  "[<SPAN>Боб</SPAN>] private [Я] [<span>a</span>][b] [<span>c</span>]", {}, {}},
        ParseCase{"GroupWithBracketStops", "Я", 0, 0, false,
                  "[<SPAN>Боб</SPAN>] private [Я] [a [b] [c]",
                  "[<SPAN>Боб</SPAN>] private [Я] [a [b] [c]", {}, {}},
        ParseCase{"TrailingCommaKeepsSeparator", "Я", 0, 0, false,
                  "[<SPAN>Боб</SPAN>] private [Я] [a,]",
                  "[<SPAN>Боб</SPAN>] private [Я] [<span>a</span>, ]", {}, {}},
        ParseCase{"ClanPrivateHighlighted", "Я", 0, 0, true,
                  "[<SPAN>Боб</SPAN>] private [klan] x",
                  "<div class='Chat' style=\"background-color:#fff;padding: 2px 0;\">"
                  "[<SPAN>Боб</SPAN>] private [klan] x</div>",
                  {}, {}},
        ParseCase{"ClanHighlightOff", "Я", 0, 0, false, "[<SPAN>Боб</SPAN>] private [klan] x",
                  "[<SPAN>Боб</SPAN>] private [klan] x", {}, {}},
        ParseCase{"LinksRepaired", "", 0, 0, false, "x arenagame .ru/in f. pl",
                  "x arenagame.ru/inf.pl", {}, {}},
        ParseCase{"QuoteInSenderEscaped", "Я", 1, 0, false,
                  "[<SPAN>Ev\"il\\</SPAN>] private [Я] x",
                  "[<SPAN>Ev\"il\\</SPAN>] private [Я] x",
                  {"top.QV.ChatTabs.Add(\"Ev\\\"il\\\\\")"}, {}},
        ParseCase{"CraftedRecipientsEscaped", "Я", 1, 0, false,
                  "[<SPAN>Я</SPAN>] private [\");alert(1);(\"] x",
                  "[<SPAN>Я</SPAN>] private [\");alert(1);(\"] x",
                  {"top.QV.ChatTabs.Add(\"\\\");alert(1);(\\\"\")"}, {}}),
    [](const ::testing::TestParamInfo<ParseCase>& i) { return std::string(i.param.name); });

// An empty line comes back empty and runs no script.
TEST_F(ChatFixture, EmptyLineReturnedUnchanged) {
    EXPECT_EQ(chat->ChatParse(""), "");
    EXPECT_TRUE(host.scripts.empty());
}

// The example rule's "\3" in its script comes out as the matched "врач", the script is guarded by
// an if on its function name, and the match is highlighted in the returned line.
TEST_F(ChatFixture, AlertRulesRunAndCallRuleScript) {
    FLASHITEM r = CFlashList::Examples()[2].rule;  // "Нужен врач"
    r.Enabled = true;
    r.PluginAllow = true;
    r.PluginFunc = "top.QV.Notify('\\3');";
    rules.items.push_back(r);
    std::string out = Utf(chat->ChatParse(Cp("[<SPAN>Боб</SPAN>] нужен врач срочно")));
    EXPECT_EQ(out,
              "[<SPAN>Боб</SPAN>] <font style=\"background-color:#ff6666; "
              "color:#ffffff\">нужен врач</font> срочно");
    ASSERT_EQ(host.scripts.size(), 1u);
    EXPECT_EQ(Utf(host.scripts[0]), "if(top.QV.Notify)top.QV.Notify('врач');");
}

// A rule with "answer" sends its text to the sender in private: once per pause per sender,
// never to the character itself, never under a name that could break out of "private [...]".
TEST_F(ChatFixture, AlertRuleAnswersTheSenderInPrivate) {
    FLASHITEM r = CFlashList::Examples()[2].rule;  // "Нужен врач"
    r.Enabled = true;
    r.AnswerAllow = true;
    r.Answer = Cp("Иду, держись!");
    rules.items.push_back(r);
    // The handler's clock is replaced so the answer pause runs on this counter: from the answer at
    // 1000, a line at 1030 (30 s later) is still inside the pause, one at 1061 (61 s later) is
    // past it.
    std::time_t now = 1000;
    chat->clock = [&now] { return now; };
    struct Case {
        const char* line;
        std::time_t at;
        const char* answeredTo;  // nullptr: no answer
    } cases[] = {
        {"[<SPAN>Боб</SPAN>] нужен врач срочно", 1000, "Боб"},
        {"[<SPAN>Боб</SPAN>] нужен врач опять", 1030, nullptr},  // within the pause
        {"[<SPAN>Ева</SPAN>] нужен врач", 1031, "Ева"},          // another sender
        {"[<SPAN>Боб</SPAN>] нужен врач снова", 1061, "Боб"},    // the pause is over
        {"[<SPAN>Я</SPAN>] нужен врач", 2000, nullptr},          // the character itself
        {"[<SPAN>Ха] hi [x</SPAN>] нужен врач", 3000, nullptr},  // a name that breaks the header
        {"нужен врач, а отправителя нет", 4000, nullptr},
    };
    for (const Case& c : cases) {
        // Cleared per case so each case sees only the script its own line caused.
        host.scripts.clear();
        now = c.at;
        chat->ChatParse(Cp(c.line));
        if (!c.answeredTo) {
            EXPECT_TRUE(host.scripts.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(host.scripts.size(), 1u) << c.line;
        const std::string query = Utf(host.scripts[0]);
        // The answer goes out as a query whose text has spaces written as %20 and carries
        // autofluder=1.
        EXPECT_NE(query.find(std::string("&text=private%20[") + c.answeredTo + "]%20Иду,%20держись!'"), std::string::npos)
            << query;
        EXPECT_NE(query.find("&autofluder=1"), std::string::npos);
    }
}

// After a parse the rule list holds the handler's plugin, sound and answer callbacks; destroying
// the handler clears them, but a callback set by someone else before the second handler ran
// survives that handler's destruction.
TEST_F(ChatFixture, RuleHandlersTakenBackWithTheHandler) {
    chat->ChatParse("x");
    EXPECT_TRUE(rules.pluginHandler && rules.soundHandler && rules.answerHandler);
    chat.reset();
    EXPECT_FALSE(rules.pluginHandler || rules.soundHandler || rules.answerHandler);
    rules.pluginHandler = [](const std::string&) {};
    {
        CChatHandler other(settings, session, host, rules, root, nullptr);
        other.ChatParse("x");
    }
    EXPECT_TRUE(rules.pluginHandler);  // not its own: left alone
}

// The log must record the line exactly as received, time prefix included, even though the black
// list makes ChatParse return "".
TEST_F(ChatFixture, ChatLogGetsLineBeforeBlackList) {
    std::filesystem::path dir = std::filesystem::path(QV_BINARY_DIR) / "chat-handler-log";
    std::filesystem::remove_all(dir);
    CChatLog log(dir.string());
    // A fixed clock makes the log's file name known in advance through FileNameFor.
    log.clock = [] { return std::time_t(1368800000); };
    settings.SaveChatLogs = true;
    CChatHandler withLog(settings, session, host, rules, root, &log);
    const std::string line = Cp(kTime + "[<SPAN>Злодей</SPAN>] x");
    EXPECT_EQ(withLog.ChatParse(line), "");
    std::ifstream in(dir / CChatLog::FileNameFor(1368800000));
    std::string written;
    std::getline(in, written);
    EXPECT_EQ(written, line);
}

// RunRuleScript trims the text and guards it with an if on the name before its parenthesis, as
// "f();" becoming "if(f)f();" shows; "alert" gets "if(0)", and " ; " or "x" run nothing.
TEST(RuleScriptTest, GuardsAndTrims) {
    struct Case {
        const char* in;
        const char* script;  // "" = nothing runs
    } cases[] = {
        {"  top.QV.Notify('x', 1);  ", "if(top.QV.Notify)top.QV.Notify('x', 1);"},
        {"alert", "if(0)alert;"},
        {"f();", "if(f)f();"},
        {" ; ", ""},
        {"x", ""},
    };
    for (const Case& c : cases) {
        // Fresh objects per case, with an empty tree, so the scripts of one case never count
        // toward another.
        TMyRegistry settings{"/nonexistent-chat-test/", false};
        GameSession session;
        test::RecordingHost host;
        CFlashList rules;
        CChatHandler chat(settings, session, host, rules, {}, nullptr);
        chat.RunRuleScript(c.in);
        if (*c.script) {
            ASSERT_EQ(host.scripts.size(), 1u) << c.in;
            EXPECT_EQ(host.scripts[0], c.script);
        } else {
            EXPECT_TRUE(host.scripts.empty()) << c.in;
        }
    }
}

// The script copies the bottom frame's F1 form fields into the query and escapes the text: the
// apostrophe becomes \', while space, %, &, /, # and ? become %20, %25, %26, %2F, %23 and %3F;
// only the call with true adds autofluder=1.
TEST_F(ChatFixture, SendChatMessageEncodesAndEscapes) {
    chat->SendChatMessage("it's 50% & a/b #1?", true);
    chat->SendChatMessage("afk", false);
    ASSERT_EQ(host.scripts.size(), 2u);
    const std::string prefix =
        "var cform=top.frames['bottom'].document.F1;var qvquery='show='+cform.show.value;"
        "qvquery+='&color='+cform.color.value;qvquery+='&sys='+cform.sys.value;"
        "qvquery+='&na='+cform.na.value;qvquery+='&om='+cform.om.value;"
        "qvquery+='&lid='+cform.lid.value;qvquery+='&sound='+cform.sound.value;";
    const std::string tail = "qvquery+='&sbm=Submit';"
                             "qvquery+=\"&ver=\"+top.chat_version+\"&aun=\"+top.aun;";
    EXPECT_EQ(host.scripts[0], prefix +
                                   "qvquery+='&text=it\\'s%2050%25%20%26%20a%2Fb%20%231%3F';" +
                                   tail + "qvquery+=\"&autofluder=1\";" +
                                   "AjaxLoad('/ch.pl?'+qvquery,AjaxRefreshed);");
    EXPECT_EQ(host.scripts[1], prefix + "qvquery+='&text=afk';" + tail +
                                   "AjaxLoad('/ch.pl?'+qvquery,AjaxRefreshed);");
}

// With 1 the event also raises a notice with its tags stripped; with 0 only the script runs. In
// the script quotes are escaped and "</" is written "<\/".
TEST_F(ChatFixture, AddEventRunsScriptAndNotifiesWithoutTags) {
    chat->AddEvent(Cp("<b>Бой</b> \"начат\""), 1);
    chat->AddEvent("quiet", 0);
    ASSERT_EQ(host.scripts.size(), 2u);
    EXPECT_EQ(Utf(host.scripts[0]), "top.QV.addSys(\"<b>Бой<\\/b> \\\"начат\\\"\");");
    EXPECT_EQ(host.scripts[1], "top.QV.addSys(\"quiet\");");
    EXPECT_EQ(notices.notices, std::vector<std::string>{"Бой \"начат\""});
}

// The rune button appears only once showchat is 1.
TEST_F(ChatFixture, ActiveContentFollowsShowchat) {
    EXPECT_EQ(chat->QVGetActiveContent(), "");
    settings.showchat = 1;
    EXPECT_EQ(Utf(chat->QVGetActiveContent()),
              " <INPUT TYPE=button value=\"Найти руны\" "
              "onclick=\"javascript:external.QVFindRunes();\">");
}

// ShowMenuEx returns true when the browser's own menu should open instead; only a SPAN with a
// plain name, brackets stripped as "[Боб]" becomes "Боб", sets the target and makes exactly one
// host call.
TEST_F(ChatFixture, MenuOpensOnNameSpansOnly) {
    struct Case {
        const char* tag;
        const char* inner;  // UTF-8
        bool browserMenu;
        const char* target;
    } cases[] = {
        {"SPAN", "[Боб]", false, "Боб"},
        {"SPAN", "Алиса", false, "Алиса"},
        {"SPAN", "Волк (зверь)", true, ""},
        {"SPAN", "klan", true, ""},
        {"DIV", "Боб", true, ""},
    };
    for (const Case& c : cases) {
        host.calls.clear();
        chat->menuTarget.clear();
        ChatMenuEvent e{c.tag, Cp(c.inner), Cp("строка"), 10, 20};
        EXPECT_EQ(chat->ShowMenuEx(e), c.browserMenu) << c.inner;
        EXPECT_EQ(Utf(chat->menuTarget), c.target);
        EXPECT_EQ(host.calls.size(), c.browserMenu ? 0u : 1u);
    }
}

// For another character without moderator rights the menu has 23 items, items 3 to 8 are hidden,
// and items 4 and 8 are also disabled.
TEST_F(ChatFixture, MenuHidesModeratorBlockForOthers) {
    chat->ShowMenuEx({"SPAN", Cp("Боб"), "", 1, 2});
    const CharacterMenu& m = host.lastMenu;
    ASSERT_EQ(m.items.size(), 23u);
    for (std::size_t k = 0; k < m.items.size(); ++k)
        EXPECT_EQ(m.items[k].visible, k < 3 || k > 8) << k;
    EXPECT_FALSE(m.items[4].enabled);  // Молчанка
    EXPECT_FALSE(m.items[8].enabled);  // office posting
    EXPECT_TRUE(m.items[13].visible);  // the magic cast item shows too
}

// With full moderator rights and the office ready every item shows and works for another
// character; on the character itself items 4, 6 and 8 are disabled, and an empty chat text
// disables item 8 alone.
TEST_F(ChatFixture, ModeratorMenuEnablesSilenceForOthersOnly) {
    chat->moderator.moderator = true;
    host.officeReady = true;
    chat->ShowMenuEx({"SPAN", Cp("Боб"), Cp("текст"), 1, 2});
    for (const auto& item : host.lastMenu.items) EXPECT_TRUE(item.visible && item.enabled);
    chat->ShowMenuEx({"SPAN", Cp("Я"), Cp("текст"), 1, 2});
    EXPECT_FALSE(host.lastMenu.items[4].enabled);
    EXPECT_FALSE(host.lastMenu.items[6].enabled);
    EXPECT_FALSE(host.lastMenu.items[8].enabled);
    chat->ShowMenuEx({"SPAN", Cp("Боб"), "", 1, 2});
    EXPECT_TRUE(host.lastMenu.items[4].enabled);
    EXPECT_FALSE(host.lastMenu.items[8].enabled);  // no chat text to post
}

// Command 6 percent-encodes the target's bytes into the info address, so the apostrophe becomes
// %27 and a quote %22.
TEST_F(ChatFixture, MenuCommands) {
    chat->menuTarget = Cp("Б'об");
    chat->menuChatText = "ctx";
    chat->MenuCommand(6);
    EXPECT_EQ(host.calls.back(), "OpenAddress(http://capitalcity.arenagame.com/inf.pl?login=%C1%27%EE%E1,8)");
    chat->menuTarget = Cp("a\"b");
    chat->MenuCommand(6);
    EXPECT_EQ(host.calls.back(), "OpenAddress(http://capitalcity.arenagame.com/inf.pl?login=a%22b,8)");
    host.calls.clear();
    chat->menuTarget = Cp("Б'об");
    // Running tags 1 to 13 yields three scripts and eight host calls; the apostrophe is escaped
    // only inside scripts, while host calls carry the name unchanged.
    for (int tag = 1; tag <= 13; ++tag) chat->MenuCommand(tag);
    std::vector<std::string> scripts;
    for (const auto& s : host.scripts) scripts.push_back(Utf(s));
    EXPECT_EQ(scripts, (std::vector<std::string>{
                           "top.QV.ChatTabs.Add(\"Б\\'об\")",
                           "cht('/exchange.pl?setkredit='+Math.random())",
                           "top.QV.loadPage('/ch_r.pl?ignore=Б\\'об');"}));
    ASSERT_EQ(host.calls.size(), 8u);
    EXPECT_EQ(Utf(host.calls[0]), "AddTo(Б'об)");
    EXPECT_EQ(Utf(host.calls[1]), "AddToPrivate(Б'об)");
    EXPECT_EQ(Utf(host.calls[2]), "Analyzer(Б'об)");
    EXPECT_EQ(Utf(host.calls[3]), "OfficePost(Б'об,ctx)");
    EXPECT_EQ(host.calls[4],
              "OpenAddress(http://capitalcity.arenagame.com/inf.pl?login=%C1%27%EE%E1,8)");
    EXPECT_EQ(Utf(host.calls[5]), "SetTransferTarget(Б'об)");
    EXPECT_EQ(host.calls[6], "Copy(Б'об)");
    EXPECT_EQ(Utf(host.calls[7]), "Trade(Б'об)");
    // 9: saved fighters; 10: the warning box
    pugi::xml_node last = root.child("qusers").last_child();
    EXPECT_STREQ(last.text().get(), "Б'об");
    EXPECT_FALSE(last.attribute("black"));
}

// The count covers only non-black items: the trimmed " Друг " is already saved and blanks are
// skipped, so it stays 1, while a name found only on the black list still becomes a contact and
// makes 2.
TEST_F(ChatFixture, AddToContactSkipsBlankAndDuplicates) {
    auto count = [&] {
        int n = 0;
        for (auto it : root.child("qusers").children()) n += it.attribute("black") ? 0 : 1;
        return n;
    };
    chat->AddToContact(Cp(" Друг "));
    chat->AddToContact("   ");
    EXPECT_EQ(count(), 1);
    chat->AddToContact(Cp("Злодей"));  // only on the black list so far
    EXPECT_EQ(count(), 2);
}

TEST_F(ChatFixture, AddToIgnoreShowsWarning) {
    // The capture collects message boxes so the warning can be checked without showing it.
    MessageBoxCapture boxes;
    chat->AddToIgnore(Cp("Боб"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "ВНИМАНИЕ!!!\r\nNot worked yet :Боб");
}

// A light moderator posts silence= to light.pl and a dark one fsilence= to dark.pl, each with the
// main frame as target and sd4 appended; here 100 gives time=15 and 107 gives time=1440. The
// name's space and ampersand are encoded as %20 and %26, while Cyrillic stays as is.
TEST_F(ChatFixture, SilenceBodies) {
    session.sd4 = "S4";
    session.mainFrameName = "main";
    chat->menuTarget = Cp("Боб Б&x");
    chat->moderator.lightModerator = true;
    chat->SilenceCommand(false, 100);
    chat->moderator.lightModerator = false;
    chat->moderator.darkModerator = true;
    chat->SilenceCommand(true, 107);
    chat->moderator.darkModerator = false;
    chat->SilenceCommand(false, 102);  // neither kind of moderator: nothing posted
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(Utf(host.calls[0]),
              "PostToGame(/light.pl?qvpost=1,main,,silence=Боб%20Б%26x&time=15&sd4=S4)");
    EXPECT_EQ(Utf(host.calls[1]),
              "PostToGame(/dark.pl?qvpost=1,main,,fsilence=Боб%20Б%26x&time=1440&sd4=S4)");
}

// Silencing the character itself posts nothing and only adds a system line.
TEST_F(ChatFixture, SilenceOnSelfOnlyAddsSystemLine) {
    chat->moderator.lightModerator = true;
    chat->menuTarget = session.characterName;
    chat->SilenceCommand(false, 103);
    EXPECT_TRUE(host.calls.empty());
    ASSERT_EQ(host.scripts.size(), 1u);
    EXPECT_EQ(Utf(host.scripts[0]), "top.QV.addSys(\"Не стоит на себя молчанки кидать)\");");
}

// An empty name list posts nothing; otherwise the names are posted synchronously, and an empty
// answer runs no script.
TEST_F(ChatFixture, RuneLookupPostsNamesAndEscapesAnswer) {
    chat->FindRunes("");
    EXPECT_TRUE(host.calls.empty());
    chat->FindRunes("\"a\",\"b\"");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0],
              "PostSync(http://runes.example.org/?act=users&short=1,userslist=\"a\",\"b\")");
    EXPECT_TRUE(host.scripts.empty());  // empty answer: nothing runs
    // This answer shows the escaping: quotes become \", the CRLF is dropped, "</" becomes "<\/"
    // and the apostrophe becomes \'.
    host.postAnswer = "<a login=\"a\" runes=\"3\">\r\n</a>'x";
    chat->FindRunes("\"a\"");
    ASSERT_EQ(host.scripts.size(), 1u);
    const std::string& s = host.scripts[0];
    EXPECT_NE(s.find("var nt = '<a login=\\\"a\\\" runes=\\\"3\\\"><\\/a>\\'x';"), std::string::npos);
    EXPECT_EQ(s.rfind("var d=top.frames['activeusers'].document;", 0), 0u);
    EXPECT_NE(s.find(Cp("Поиск рун завершён")), std::string::npos);
}

}  // namespace
}  // namespace qv
