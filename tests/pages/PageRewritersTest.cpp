/*
 * Checks RewritePage kind by kind. Each kind inserts scripts, menus or links at fixed markers in
 * the page text, and every kind first loses NUL bytes and rating blocks. Rewrite wraps the
 * in-place call and uses TestSnapshot unless a snapshot is given. Side results come back through
 * PageEffects, LastOnlineBlock or the online-block parser hook. Expected outputs are built from
 * the same literal marker strings, so any change in inserted text shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "pages/PageRewriters.h"
#include "RewriteTestSupport.h"

namespace qv {
namespace {

using test::C;
using test::Count;
using test::TestSnapshot;

// The context-menu script is added to logs, applications and dungeon pages; kCommonInf follows it
// on the last two.
const std::string kContextMenu =
    "\n<script>\ndocument.oncontextmenu=function(){external.ShowMenuEx(window.event,0);}\n</script>";
const std::string kCommonInf = "<script>\nvar qv_drwfl=drwfl;\ndrwfl=qv_drwfl;</script>";

// Rewrites a copy in place and returns it, so one input can be run through several kinds.
std::string Rewrite(std::string text, int kind, const PageSnapshot& s = TestSnapshot(),
                    PageEffects* effects = nullptr) {
    RewritePage(text, kind, s, effects);
    return text;
}

TEST(RewritePage, RemovesNulBytesAndRatingBlocks) {
    struct Case {
        std::string in, out;
    };
    // The first block's full text is removed at every place it occurs, so identical copies all go,
    // and NUL bytes vanish, e.g. 'a', NUL, 'b', NUL, a block and 'c' give 'abc'.
    const Case cases[] = {
        // Two identical blocks both go.
        {"a<!--Rating x /COUNTER-->b<!--Rating x /COUNTER-->c", "abc"},
        // Different blocks: only the first one's text is removed.
        {"a<!--Rating x /COUNTER-->b<!--Rating y /COUNTER-->c", "ab<!--Rating y /COUNTER-->c"},
        // The end marker must begin at least two characters after the start marker.
        {"<!--Rating/COUNTER-->z", "<!--Rating/COUNTER-->z"},
        {"<!--RatingX/COUNTER-->z", "z"},
        {std::string("a\0b\0<!--Rating 1 /COUNTER-->c", sizeof("a\0b\0<!--Rating 1 /COUNTER-->c") - 1), "abc"},
        {"no block here", "no block here"},
    };
    for (const auto& c : cases) {
        // Kinds 17 and 23 get nothing but the clean-ups.
        EXPECT_EQ(Rewrite(c.in, pkInfAffair), c.out) << c.in;
        EXPECT_EQ(Rewrite(c.in, pkSmiles), c.out) << c.in;
        // An unknown kind such as 99 is treated like those two.
        EXPECT_EQ(Rewrite(c.in, 99), c.out) << c.in;
    }
}

TEST(RewritePage, FrameLoaderInsertsTheFrameResourceBeforeTheHeadEnd) {
    // The frame resource goes before the first </HEAD> only, as the case with two head ends shows.
    EXPECT_EQ(Rewrite("<HEAD>use( \"Window\" );</HEAD>", pkButtonsBattle),
              "<HEAD>use( \"Window\" );<!--main frame--></HEAD>");
    EXPECT_EQ(Rewrite("<HEAD>new Framework()</HEAD></HEAD>", pkButtonsBattle),
              "<HEAD>new Framework()<!--main frame--></HEAD></HEAD>");
    // Without either marker, or without the head end, nothing changes.
    EXPECT_EQ(Rewrite("<HEAD>plain</HEAD>", pkButtonsBattle), "<HEAD>plain</HEAD>");
    EXPECT_EQ(Rewrite("Framework</head>", pkButtonsBattle), "Framework</head>");
}

// Three separate edits: relation_name is wrapped in span tags, the users div gets the context-menu
// handler, and the active-content script follows the first button's closing '>'.
TEST(RewritePage, UserListFrameRewritesNamesMenuAndActiveContent) {
    const std::string in =
        "var relation_name=name;<div id=\"users\"><INPUT TYPE=button value=\"x\">rest";
    const std::string out = Rewrite(in, pkButtonsList);
    EXPECT_EQ(out,
              "var relation_name='<span>'+name+'</span>';"
              "<div id=\"users\" oncontextmenu=\"external.ShowMenuEx(window.event,0);\">"
              "<INPUT TYPE=button value=\"x\">"
              "<script language='javascript'>var s = external.QVGetActiveContent;if(s!='')document.write(s);</script>"
              "rest");
    // Without a ">" after the button nothing is inserted.
    EXPECT_EQ(Rewrite("<INPUT TYPE=button value=", pkButtonsList), "<INPUT TYPE=button value=");
}

TEST(RewritePage, UserListFrameReportsTheAlignment) {
    struct Case {
        const char* value;
        double align;
        bool light, dark;
    };
    // '3,5' is read as 3.5 and 'abc' as -1. 3 and 3.0001 set no dark flag while 3.5 and 3.9999 do,
    // 1.01 and 1.99 set light, and moderator is set exactly when either flag is.
    const Case cases[] = {
        {"3,5", 3.5, false, true}, {"3", 3, false, false},     {"1.01", 1.01, true, false},
        {"1.99", 1.99, true, false}, {"3.0001", 3.0001, false, false}, {"3.9999", 3.9999, false, true},
        {"abc", -1, false, false},
    };
    for (const auto& c : cases) {
        PageEffects effects;
        Rewrite(std::string("var myalign=parseFloat('") + c.value + "');", pkButtonsList, TestSnapshot(), &effects);
        ASSERT_TRUE(effects.alignValue.has_value()) << c.value;
        EXPECT_DOUBLE_EQ(*effects.alignValue, c.align) << c.value;
        const ModeratorFlags f = ModeratorFlagsFor(*effects.alignValue);
        EXPECT_EQ(f.lightModerator, c.light) << c.value;
        EXPECT_EQ(f.darkModerator, c.dark) << c.value;
        EXPECT_EQ(f.moderator, c.light || c.dark) << c.value;
    }
    PageEffects none;
    Rewrite("no alignment", pkButtonsList, TestSnapshot(), &none);
    // A page without the alignment pattern leaves alignValue unset.
    EXPECT_FALSE(none.alignValue.has_value());
}

// The text between the opening SCRIPT and the aua() call goes to the parser unchanged. The
// parser's result plus RoomScript replaces it and is kept as LastOnlineBlock.
TEST(RewritePage, OnlineBlockGoesThroughTheParserAndGetsTheRoomScript) {
    const std::string block =
        "top.frames['activeusers'].wu(01,'a',1);\ntop.frames['activeusers'].wu(02,'b',2);\n";
    const std::string page = "<SCRIPT>" + block + "top.frames['activeusers'].aua();</SCRIPT>";
    std::string seen;
    SetOnlineBlockParser([&](const std::string& b) {
        seen = b;
        return std::string("SORTED;");
    });
    EXPECT_EQ(Rewrite(page, pkChat), "<SCRIPT>SORTED;" + RoomScript() + "top.frames['activeusers'].aua();</SCRIPT>");
    EXPECT_EQ(seen, block);
    EXPECT_EQ(LastOnlineBlock(), "SORTED;" + RoomScript());

    // Without the closing marker the page stays and the last block is kept.
    seen.clear();
    const std::string noEnd = "<SCRIPT>" + block + "</SCRIPT>";
    EXPECT_EQ(Rewrite(noEnd, pkChatAutofluder), noEnd);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(LastOnlineBlock(), "SORTED;" + RoomScript());

    // Without a parser the block stays as it is.
    SetOnlineBlockParser(nullptr);
    EXPECT_EQ(Rewrite(page, pkChatAutofluder),
              "<SCRIPT>" + block + RoomScript() + "top.frames['activeusers'].aua();</SCRIPT>");
}

TEST(RewritePage, LogsGetCursorScriptAndContextMenu) {
    const std::string out = Rewrite("<SCRIPT>f()</SCRIPT><BODY>x</BODY></body>", pkLogs);
    const std::string cursor =
        "<script>for(var o in document.styleSheets[0].rules){\n"
        "\tif(document.styleSheets[0].rules.item(o).selectorText==\".B1\"){\n"
        "\t\tdocument.styleSheets[0].rules.item(o).style.cursor=\"hand\";\n\t}\n"
        "\tif(document.styleSheets[0].rules.item(o).selectorText==\".B2\"){\n"
        "\t\tdocument.styleSheets[0].rules.item(o).style.cursor=\"hand\";\n\t}\n};\n</script>";
    EXPECT_EQ(out, "<SCRIPT>f()</SCRIPT>" + kContextMenu + "<BODY>x" + cursor + "</BODY></body>");
    // Lower-case markers are not the page's: nothing is added.
    EXPECT_EQ(Rewrite("<script></script><body></body>", pkLogs), "<script></script><body></body>");
}

TEST(RewritePage, ClanPageLinksOneCharacterChannels) {
    const std::string anchor = "<td width=\"1062\" valign=\"bottom\">";
    const std::string link1 =
        C("<a href=\"javascript:top.AddToPrivate('klan-1',true)\">[<IMG SRC=http://img.arenagame.com/i/lock.gif "
          "WIDTH=20 HEIGHT=15 ALT=\"Приватно\" border=\"0\" align=\"absmiddle\"> Канал-1 ]</a> ");
    const std::string link2 =
        C("<a href=\"javascript:top.AddToPrivate('klan-2',true)\">[<IMG SRC=http://img.arenagame.com/i/lock.gif "
          "WIDTH=20 HEIGHT=15 ALT=\"Приватно\" border=\"0\" align=\"absmiddle\"> Канал-2 ]</a> ");
    const std::string tail = C("x</td>Ваши каналы: 1, 2, 15)");
    // From '1, 2, 15' only the one-character channels 1 and 2 get private-chat links. They go
    // right after the anchor cell under a heading, and 15 is skipped.
    EXPECT_EQ(Rewrite(anchor + tail, pkClans),
              anchor + C("<b>Доступные каналы чата:</b> ") + link1 + link2 + tail);
    // 20 characters or more, no one-character channel, or no anchor: nothing.
    const std::string longList = anchor + C("Ваши каналы: 1, 2, 3, 4, 5, 6, 7, 8)");
    EXPECT_EQ(Rewrite(longList, pkClans), longList);
    const std::string wide = anchor + C("Ваши каналы: 12, 34)");
    EXPECT_EQ(Rewrite(wide, pkClans), wide);
    EXPECT_EQ(Rewrite(tail, pkClans), tail);
}

// Each countdown in <B> after the battle-start phrase is wrapped in a qvtime span. One update
// script then goes before </FORM>; it lowers each value by 0.1 every six seconds and turns it red
// below 1.
TEST(RewritePage, ApplicationsCountdownsAreWrappedAndCounted) {
    const std::string script =
        "<script>\nfunction QVUpdateZVTimes(){\tvar divs=top.get_mainframe().document.getElementsByTagName('span');"
        "\tfor(var i=0;i<divs.length;i++){\t\tif(divs[i].className ==\"qvtime\"){"
        "\t\t\tvar tm = parseFloat(divs[i].innerHTML);\t\t\tif(tm<1)divs[i].style.color=\"red\";"
        "\t\t\tif(tm>0){\t\t\t\ttm-=0.1;\t\t\t\tdivs[i].innerHTML=tm.toFixed(1);\t\t\t}\t\t}\t}"
        "\tsetTimeout(\"QVUpdateZVTimes()\",6000);}setTimeout(\"QVUpdateZVTimes()\",6000);\n</script>";
    const std::string in = C("a Бой начнется через <B>4.5</B> b Бой начнется через <B>1</B></FORM>");
    EXPECT_EQ(Rewrite(in, pkZayavka),
              C("a Бой начнется через <B><span class='qvtime'>4.5</span></B> b Бой начнется через "
                "<B><span class='qvtime'>1</span></B>") +
                  script + "</FORM>");
    // A countdown without its closing tag still opens the span; no countdown, no script.
    EXPECT_EQ(Rewrite(C("Бой начнется через <B>3</FORM>"), pkZayavka),
              C("Бой начнется через <B><span class='qvtime'>3") + script + "</FORM>");
    EXPECT_EQ(Rewrite("<B>3</B></FORM>", pkZayavka), "<B>3</B></FORM>");
}

TEST(RewritePage, ApplicationsSideChoiceAndCityLinks) {
    const std::string in = C(
        "<SCRIPT>s+=\"<B>\"+k[i].substring(1,k[i].length-1)+\"</B>\";"
        "s+=' <A HREF=\"logs.pl?log='+c_id+'\" target=_blank>»»</A><BR>';</SCRIPT>"
        "завершенных боях <A HREF='main.pl?setch=1'> <A HREF=\"zayavka.pl?level=2\"></TABLE>"
        "<H3>На чьей стороне будете сражаться?</H3><TR><TD>"
        "<INPUT name=gocombat value=\"77\"><INPUT name=level value=7><INPUT name=my_id value=10>"
        "</TD></TR><TR>end");
    const std::string out = Rewrite(in, pkZayavka);
    const std::string city = "http://sun.arenagame.com/";
    // The refresh button's FRF link takes gocombat, my_id and level in that order, here 77;10;7.
    const std::string expected =
        "<SCRIPT>s+=\"<B><SPAN style='cursor:pointer'>\"+k[i].substring(1,k[i].length-1)+\"</SPAN></B>\";"
        "s+=' <A HREF=\"logs.pl?log='+c_id+'\" target=_blank>" + C("»»") + "</A>" +
        C("| <A HREF=\"logs.pl?log='+c_id+'&analiz2=Статистика&pp=1&ff=\" target=_blank>Cтатистика</A>") +
        "<BR>';</SCRIPT>" + kContextMenu + kCommonInf +
        C("завершенных боях <A HREF='") + city + "main.pl?setch=1'> <A HREF=\"" + city +
        "zayavka.pl?level=2\"></TABLE>" + TestSnapshot().cityLogButtons +
        C("<H3>На чьей стороне будете сражаться?</H3><TR><TD>") +
        "<INPUT name=gocombat value=\"77\"><INPUT name=level value=7><INPUT name=my_id value=10>"
        "</TD></TR><TR>" +
        C("<TD align=center colspan=2><table border=0 width=100%><tr><td align=left><INPUT TYPE=submit name=confirm1 "
          "value=\"Я за этих!\"></TD><td align=center><INPUT TYPE=button name=confirm_refresh value=\"Обновить!\" "
          "onclick=\"location.href='FRF:77;10;7'\"></td><TD align=right><INPUT TYPE=submit name=confirm2 "
          "value=\"Я за этих!\"></td></tr></table></TD></TR><TR>") +
        "end";
    EXPECT_EQ(out, expected);
    // The Latin C of the link text.
    EXPECT_NE(out.find(C(">\x43татистика</A>")), std::string::npos);
}

// One LogCity script, then one button per city in list order, each passing its sub-host to
// LogCity.
TEST(RewritePage, CityLogButtonsListEveryCity) {
    EXPECT_EQ(BuildCityLogButtons({{"A", "a.example"}, {"B", "b.example"}}),
              "\n<script language=javascript>function LogCity(city){var form=document.forms(0);var url ='http://'+city+"
              "'/zayavka.pl?logs='+form.logs.value.replace(/\\./g,'_')+'&filter='+form.filter.value;location.href=url;}"
              "</script>\r\n<div id='qvzav'><INPUT TYPE=button value='A' onclick=\"LogCity('a.example');\">"
              "<INPUT TYPE=button value='B' onclick=\"LogCity('b.example');\"></div>");
}

TEST(RewritePage, DungeonGetsContextMenuBeforeTheInformationScript) {
    // The scripts go after the first upper-case </SCRIPT>; lower-case tags leave the page
    // unchanged.
    EXPECT_EQ(Rewrite("<SCRIPT>x</SCRIPT>y</SCRIPT>", pkDungeon),
              "<SCRIPT>x</SCRIPT>" + kContextMenu + kCommonInf + "y</SCRIPT>");
    EXPECT_EQ(Rewrite("<script>x</script>", pkDungeon), "<script>x</script>");
}

// With the sellers heading present, a qvalch helper is inserted before the first <SCRIPT>. A
// qvalch call with contacts follows the known seller's w() call, and other sellers are untouched.
TEST(RewritePage, SellerListAddsContactsForTheKnownSeller) {
    const std::string in = C("<small>Продают еврокредиты</small><SCRIPT>var a;</SCRIPT>"
                             "<SCRIPT>w('Торговец Пример',1);\n w('Другой',2);</SCRIPT>");
    const std::string out = Rewrite(in, pkAlchList);
    const size_t fn = out.find("<SCRIPT>function qvalch(mail,icq,url1,url2){");
    // The helper must be the page's first script block.
    ASSERT_EQ(fn, out.find("<SCRIPT>"));
    EXPECT_NE(out.find(C("target=_blank>Авто-продажа</a>")), std::string::npos);
    EXPECT_NE(out.find("'+icq+'"), std::string::npos);
    const std::string list = C("<SCRIPT>w('Торговец Пример',1);") +
                             "qvalch('seller@trade.example.org','100000001','http://trade.example.org/pay1 ',"
                             "'http://trade.example.org/pay2');" +
                             C("w('Другой',2);</SCRIPT>");
    EXPECT_NE(out.find(list), std::string::npos) << out;
    // Only pages of the seller list are touched.
    EXPECT_EQ(Rewrite("<SCRIPT>w('a');</SCRIPT>", pkAlchList), "<SCRIPT>w('a');</SCRIPT>");
}

// The battle script gets hooks for damage, experience, user HP, messages and logs. The reminder
// only controls the battle-started event, so turning it off shrinks the output by exactly that
// inserted text.
TEST(RewritePage, BattleScriptHooksDependOnTheReminder) {
    const std::string in =
        "function Init( sScript ) { if( !this.bInBattle ) {x} } "
        "for( var i = 0; i < oRoot.childNodes.length; i++ ) { oNode = Sender.ObjectByXML( oNode ); "
        "case \"message\": a; case \"logs\": b; }";
    PageSnapshot s = TestSnapshot();
    const std::string withReminder = Rewrite(in, pkBattleHtml, s);
    EXPECT_NE(withReminder.find(C("if( !this.bInBattle ) {\nexternal.AddEvent(\"Начался бой!!!\",true);x")),
              std::string::npos);
    EXPECT_NE(withReminder.find("this.qvDamage=0; this.qvExpa =0; if(this.nBattle!='')this.qvBattle=this.nBattle;"
                                "for( var i = 0;"),
              std::string::npos);
    EXPECT_NE(withReminder.find("oNode = Sender.ObjectByXML( oNode );if(!oNode.enemy || oNode.enemy!=1)"
                                "{if(oNode.sName){this.qvUser = oNode.sName; this.qvHP=oNode.nHP;}}"),
              std::string::npos);
    EXPECT_NE(withReminder.find("case \"message\":if(Sender.Node(oNode).message){"), std::string::npos);
    // The message pattern carries two backslashes before each class.
    EXPECT_NE(withReminder.find("<b>(\\\\-?\\\\d+) HP</b>"), std::string::npos);
    EXPECT_NE(withReminder.find("case \"logs\":var qvLogs = Sender.ObjectByXML(oNode);"), std::string::npos);

    s.reminder = 0;
    const std::string without = Rewrite(in, pkBattleHtml, s);
    EXPECT_EQ(without.find("external.AddEvent"), std::string::npos);
    EXPECT_EQ(without.size(), withReminder.size() - C("\nexternal.AddEvent(\"Начался бой!!!\",true);").size());
}

TEST(RewritePage, FrameMenuLandsOneCharacterAfterTheMarker) {
    // The menu text lands one character after the marker, past its newline; when the marker ends
    // the page, the text is appended.
    EXPECT_EQ(Rewrite("function OpenMenu( eEvent ) {\nreturn;", pkFramework),
              "function OpenMenu( eEvent ) {\nvar myEvent = eEvent || this.Self.Class.oWindow.event;"
              "external.ShowMenuEx(myEvent,0); return true;return;");
    // A marker at the very end: the text is appended.
    EXPECT_EQ(Rewrite("function OpenMenu( eEvent ) {", pkFramework),
              "function OpenMenu( eEvent ) {var myEvent = eEvent || this.Self.Class.oWindow.event;"
              "external.ShowMenuEx(myEvent,0); return true;");
}

TEST(RewritePage, ForumGetsSmileyScriptAndPickerButton) {
    // The picker button goes after the add input, before the next </td>. The smiley script,
    // holding the snapshot's smilesScript, goes just before lower-case </body>.
    const std::string out = Rewrite("<div>t</div><input name=\"add\" type=submit></td></body>", pkForum);
    const std::string button =
        "<br/><img src='http://img.arenagame.com/i/move/b___smile.gif' style='cursor:pointer' title='QV Smiles' "
        "onclick='external.ShowSmilesF(window);' />";
    const size_t scriptAt = out.find("\r\n<script>\r\n var arrSmiles={one:{w:0,h:0}};\r\n" + TestSnapshot().smilesScript +
                                     "\r\nfunction Smile($0,$1){");
    ASSERT_NE(scriptAt, std::string::npos);
    EXPECT_EQ(out.substr(0, scriptAt), "<div>t</div><input name=\"add\" type=submit>" + button + "</td>");
    EXPECT_NE(out.find("s.replace( /\\:(\\w+)\\:/g, Smile ); }"), std::string::npos);
    EXPECT_NE(out.find("src=http://img.arenagame.com/i/smile/\" + $1"), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 7), "</body>");
    // Upper-case BODY is not the forum's: no script, but the button still comes.
    const std::string upper = Rewrite("<input name=\"add\"></td></BODY>", pkForum);
    EXPECT_EQ(upper, "<input name=\"add\">" + button + "</td></BODY>");
}

TEST(RewritePage, EveryFixturePageOfAKnownKindIsRewritten) {
    struct Case {
        const char* file;
        int kind;
    };
    const Case cases[] = {
        {"kind00-buttons-battle.html", 0}, {"kind03-buttons-list.html", 3}, {"kind04-chat.html", 4},
        {"kind05-chat-autofluder.html", 5}, {"kind06-logs.html", 6},        {"kind07-clans.html", 7},
        {"kind08-main-inventory.html", 8}, {"kind09-shop.html", 9},          {"kind10-zayavka.html", 10},
        {"kind11-dungeon.html", 11},       {"kind16-inf.html", 16},          {"kind18-alch-list.html", 18},
        {"kind19-house.html", 19},         {"kind21-battle.html", 21},       {"kind22-framework.html", 22},
        {"kind24-forum.html", 24},
    };
    // With no parser the chat kinds keep their online blocks but still grow by the room script.
    SetOnlineBlockParser(nullptr);
    for (const auto& c : cases) {
        const std::string page = test::ReadFixturePage(c.file);
        ASSERT_FALSE(page.empty()) << c.file;
        const std::string out = Rewrite(page, c.kind);
        // Every fixture of a rewriting kind must come out longer than it went in.
        EXPECT_GT(out.size(), page.size()) << c.file;
    }
    // Kinds 17 and 23 only lose their rating blocks.
    for (const char* file : {"kind17-inf-affair.html", "kind23-smiles.html"}) {
        const std::string page = test::ReadFixturePage(file);
        // The kind comes from the file name: 17 for the affair page, otherwise 23.
        const std::string out = Rewrite(page, std::string(file).find("17") != std::string::npos ? 17 : 23);
        EXPECT_LT(out.size(), page.size()) << file;
        EXPECT_EQ(out.find("<!--Rating"), std::string::npos) << file;
    }
}

}  // namespace
}  // namespace qv
