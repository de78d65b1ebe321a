/*
 * Rewrites the game's pages by page kind before they reach the browser. RewritePage first strips
 * NUL bytes and the rating counter block. It then dispatches on kind to one rewriter, which
 * inserts scripts, buttons and links at fixed text markers found with the pageedit primitives;
 * most insertions are skipped when their marker is absent. Program-dependent values such as hosts,
 * scripts and seller data come from the PageSnapshot passed in, and inventory and alignment
 * results go out through PageEffects. The online block is the only shared state: its parser and
 * the last rewritten block sit behind one mutex, because pages are rewritten on the proxy's
 * threads.
 */
#include "pages/PageRewriters.h"

#include <algorithm>
#include <mutex>

#include "core/Cp1251.h"
#include "pages/CharacterInfoRewriter.h"
#include "pages/InventoryRewriter.h"
#include "pages/PageEdit.h"
#include "core/text/TextNumbers.h"
#include "core/text/TextSearch.h"

namespace qv {

using namespace pageedit;  // the page edit primitives and Cp are this file's vocabulary

namespace {

// Inserts just after the first occurrence of marker; false when there is none.
bool InsertAfterFirst(std::string& text, std::string_view marker, std::string_view what) {
    const size_t p = Find(text, marker);
    if (p == npos) return false;
    Insert(text, p + marker.size(), what);
    return true;
}

// Inserts just before the first occurrence of marker; false when there is none.
bool InsertBeforeFirst(std::string& text, std::string_view marker, std::string_view what) {
    const size_t p = Find(text, marker);
    if (p == npos) return false;
    Insert(text, p, what);
    return true;
}

std::string CommonInfBlock(const PageSnapshot& snapshot) {
    // The snapshot's text goes inside script tags, followed by the assignment to drwfl; kinds 10
    // and 11 insert this block after the page's first closing script tag.
    return "<script>\n" + snapshot.commonInfHtml + "\ndrwfl=qv_drwfl;</script>";
}

// Function-local statics are initialised on first use in a thread-safe way, so proxy threads can
// reach them from the start; this one mutex guards both the parser slot and the last block.
std::mutex& OnlineMutex() {
    static std::mutex m;
    return m;
}
OnlineBlockParser& OnlineParserSlot() {
    static OnlineBlockParser parser;
    return parser;
}
std::string& OnlineBlockText() {
    static std::string block;
    return block;
}

}  // namespace

// ---- process-wide texts ------------------------------------------------------------------------

const std::string& ContextMenuScript() {
    // Routes the page's right-click to external.ShowMenuEx in place of the browser's own menu.
    static const std::string s =
        "\n<script>\ndocument.oncontextmenu=function(){external.ShowMenuEx(window.event,0);}\n</script>";
    return s;
}

const std::string& RoomScript() {
    // Cuts the room name at " (" and reports it through external.UpdateOnline; it is appended
    // inside the online block's script, so it carries no script tags.
    static const std::string s =
        "\nvar qvroom=top.frames['activeusers'].room_name;if(j=qvroom.indexOf(' (')){qvroom=qvroom.substr(0,j);external.UpdateOnline(qvroom);}\n";
    return s;
}

void SetOnlineBlockParser(OnlineBlockParser parser) {
    // Takes the same lock as RewriteOnlineBlock, so the parser is never swapped while a block is
    // being parsed.
    std::lock_guard<std::mutex> lock(OnlineMutex());
    OnlineParserSlot() = std::move(parser);
}

std::string LastOnlineBlock() {
    // Returns a copy taken under the lock; it is empty until a chat page containing the block has
    // been rewritten.
    std::lock_guard<std::mutex> lock(OnlineMutex());
    return OnlineBlockText();
}

// ---- dispatch ------------------------------------------------------------------------------------

void RemoveRatingBlock(std::string& text) {
    static constexpr std::string_view kStart = "<!--Rating";
    static constexpr std::string_view kEnd = "/COUNTER-->";
    const size_t a = Find(text, kStart);
    if (a == npos) return;
    // The end marker is looked for from one character after the one that follows the marker.
    const size_t b = Find(text, kEnd, a + 11);
    if (b == npos) return;
    // The whole span from the start marker to the end of the end marker is taken, and ReplaceAll
    // removes every copy of that exact text, not only the first.
    const std::string block = text.substr(a, b + kEnd.size() - a);
    ReplaceAll(text, block, {});
}

void RewritePage(std::string& text, int kind, const PageSnapshot& snapshot, PageEffects* effects) {
    // NUL bytes are removed before any marker search, so the page is handled like its text without
    // them; the find keeps pages without NULs from being rebuilt.
    if (text.find('\0') != npos) text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    // The rating block is removed for every kind, including the kinds that have no rewriter.
    RemoveRatingBlock(text);
    switch (kind) {
    case pkButtonsBattle: RewriteFrameLoader(text, snapshot); break;
    case pkButtonsList: RewriteUserListFrame(text, effects); break;
    case pkChat:
    case pkChatAutofluder: RewriteOnlineBlock(text); break;
    case pkLogs:
        RewriteBattleLogCursor(text);
        AddContextMenuScript(text);
        break;
    case pkClans: RewriteChatChannels(text, snapshot); break;
    case pkMain:
    case pkShop:
    case pkHouse: {
        // The lists are always read; whether a user is current is decided on the main thread
        // when they are applied, so a snapshot taken before the login loses nothing.
        InventoryData data;
        // The data is passed only when there are effects to carry it, and effects->inventory is
        // set only when some list was read, so an inventory page without those bars gives no
        // inventory effect.
        RewriteInventory(text, snapshot, effects ? &data : nullptr);
        if (effects && (data.complectsRead || data.priemsRead || data.sectionRead))
            effects->inventory = std::move(data);
        break;
    }
    case pkZayavka:
        RewriteBattleApplications(text, snapshot);
        AddContextMenuScript(text);
        break;
    case pkDungeon: RewriteDungeon(text, snapshot); break;
    case pkInf: RewriteCharacterInfo(text, snapshot); break;
    case pkAlchList: RewriteSellerList(text, snapshot); break;
    case pkBattleHtml: RewriteBattleScript(text, snapshot); break;
    case pkFramework: RewriteFrameMenu(text); break;
    case pkForum: RewriteForumSmileys(text, snapshot); break;
    default: break;  // 17, 23 and unknown kinds: nothing more
    }
}

// ---- kind 0: frame loader --------------------------------------------------------------------------

void RewriteFrameLoader(std::string& text, const PageSnapshot& snapshot) {
    // Only pages containing the window loader call or the word Framework get the snapshot's main
    // frame HTML, placed before the first </HEAD>; nothing is added when that tag is absent.
    if (!Contains(text, "use( \"Window\" );") && !Contains(text, "Framework")) return;
    InsertBeforeFirst(text, "</HEAD>", snapshot.mainFrameHtml);
}

// ---- kind 3: user list frame ---------------------------------------------------------------------

void RewriteUserListFrame(std::string& text, PageEffects* effects) {
    if (Contains(text, "myalign=parseFloat")) {
        // The text between the markers is read as a decimal, with -1 given to ReadDecimal as its
        // second argument. ModeratorFlagsFor later turns, for example, 1.5 into a light moderator,
        // 3.5 into a dark one and -1 into no flag.
        const std::string v = TextSearch::TextBetween(text, "myalign=parseFloat('", "')");
        const double align = TextNumbers::ReadDecimal(v, -1);
        if (effects) effects->alignValue = align;
    }
    // The relation name is wrapped in a span, and the users div gets the program's context menu;
    // both replacements run whether or not an alignment was found.
    ReplaceAll(text, "relation_name=name", "relation_name='<span>'+name+'</span>'");
    ReplaceAll(text, "<div id=\"users\">",
               "<div id=\"users\" oncontextmenu=\"external.ShowMenuEx(window.event,0);\">");
    // The marker holds no '>', so the first '>' found from q + 2 closes that input tag, and the
    // active-content script lands right after the button.
    const size_t q = Find(text, "<INPUT TYPE=button value=");
    if (q == npos) return;
    // ">" is looked for from the second character after the marker's start.
    const size_t a = Find(text, ">", q + 2);
    if (a == npos) return;
    Insert(text, a + 1,
           "<script language='javascript'>var s = external.QVGetActiveContent;if(s!='')document.write(s);"
           "</script>");
}

// ---- kinds 4 and 5: online block -----------------------------------------------------------------

void RewriteOnlineBlock(std::string& text) {
    static constexpr std::string_view kStart = "top.frames['activeusers'].wu(";
    static constexpr std::string_view kEnd = "top.frames['activeusers'].aua";
    const size_t a = Find(text, kStart);
    if (a == npos) return;
    // The block runs from the first wu( call up to, but not including, the first aua call after
    // it.
    const size_t b = Find(text, kEnd, a + 1);
    if (b == npos || b <= a) return;
    std::string block = text.substr(a, b - a);
    if (block.empty()) return;
    // The lock is held across parsing and storing, so SetOnlineBlockParser waits and
    // LastOnlineBlock never sees a half-written block.
    std::lock_guard<std::mutex> lock(OnlineMutex());
    if (OnlineParserSlot()) block = OnlineParserSlot()(block);
    block += RoomScript();
    // The parsed block with the room script appended replaces the original span, and the same text
    // is kept as the last block.
    text.replace(a, b - a, block);
    OnlineBlockText() = std::move(block);
}

// ---- kind 6: battle log cursor -------------------------------------------------------------------

void RewriteBattleLogCursor(std::string& text) {
    static const std::string script =
        "<script>"
        "for(var o in document.styleSheets[0].rules){\n"
        "\tif(document.styleSheets[0].rules.item(o).selectorText==\".B1\"){\n"
        "\t\tdocument.styleSheets[0].rules.item(o).style.cursor=\"hand\";\n"
        "\t}\n"
        "\tif(document.styleSheets[0].rules.item(o).selectorText==\".B2\"){\n"
        "\t\tdocument.styleSheets[0].rules.item(o).style.cursor=\"hand\";\n"
        "\t}\n"
        "};\n</script>";
    // The script gives the .B1 and .B2 rules of the first style sheet a hand cursor; it goes
    // before the first </BODY>.
    InsertBeforeFirst(text, "</BODY>", script);
}

// Placed after the first </SCRIPT>, so it is not nested inside the page's own script; pages
// without one get nothing.
void AddContextMenuScript(std::string& text) { InsertAfterFirst(text, "</SCRIPT>", ContextMenuScript()); }

// ---- kind 7: chat channels -----------------------------------------------------------------------

void RewriteChatChannels(std::string& text, const PageSnapshot& snapshot) {
    static constexpr std::string_view kAnchor = "<td width=\"1062\" valign=\"bottom\">";
    static const std::string kChannels = Cp("Ваши каналы: ");
    static const std::string kPrivate = Cp("Приватно");
    static const std::string kChannel = Cp("Канал-");
    static const std::string kHeader = Cp("<b>Доступные каналы чата:</b> ");
    const size_t anchor = Find(text, kAnchor);
    if (anchor == npos) return;
    // The channel list is the text after "Ваши каналы: " up to the next ')', taken from anywhere
    // in the page; an empty list or one of 20 or more bytes is ignored.
    const std::string list = TextSearch::TextBetween(text, kChannels, ")");
    if (list.empty() || list.size() >= 20) return;
    std::string links;
    size_t from = 0;
    for (;;) {
        const size_t comma = list.find(',', from);
        const std::string part =
            TextSearch::Trim(std::string_view(list).substr(from, comma == npos ? npos : comma - from));
        // Only parts that trim to exactly one character become private-channel links. For example,
        // "1, 2, ab" gives links for 1 and 2: the loop takes "1" up to the first comma, then " 2"
        // trimmed to "2", then "ab", which is skipped.
        if (part.size() == 1) {
            links += "<a href=\"javascript:top.AddToPrivate('klan-" + part + "',true)\">[<IMG SRC=" +
                     snapshot.imageHostBase + "/i/lock.gif WIDTH=20 HEIGHT=15 ALT=\"" + kPrivate +
                     "\" border=\"0\" align=\"absmiddle\"> " + kChannel + part + " ]</a> ";
        }
        if (comma == npos) break;
        from = comma + 1;
    }
    // Nothing is inserted when no part was a single character; otherwise the header and links go
    // right after the anchor cell's opening tag.
    if (links.empty()) return;
    Insert(text, anchor + kAnchor.size(), kHeader + links);
}

// ---- kind 10: battle applications ----------------------------------------------------------------

std::string BuildCityLogButtons(const std::vector<PageSnapshot::City>& cities) {
    // Builds a LogCity script that opens zayavka.pl logs on the chosen city's host, with every dot
    // of the logs value turned into an underscore, followed by one button per city.
    std::string s =
        "\n<script language=javascript>function LogCity(city){var form=document.forms(0);var url ='http://'+city+'/zayavka.pl?logs='+form.logs.value.replace(/\\./g,'_')+'&filter='+form.filter.value;location.href=url;}</script>\r\n<div id='qvzav'>";
    for (const auto& c : cities)
        s += "<INPUT TYPE=button value='" + c.caption + "' onclick=\"LogCity('" + c.subHost + "');\">";
    s += "</div>";
    return s;
}

void RewriteBattleApplications(std::string& text, const PageSnapshot& snapshot) {
    static const std::string kFinished = Cp("завершенных боях");
    static const std::string kSide = Cp("<H3>На чьей стороне будете сражаться?</H3>");
    static const std::string kForThese = Cp("Я за этих!");
    static const std::string kRefresh = Cp("Обновить!");
    static const std::string kStarts = Cp("Бой начнется через <B>");
    static const std::string kStatsLink =
        Cp("| <A HREF=\"logs.pl?log='+c_id+'&analiz2=Статистика&pp=1&ff=\" target=_blank>Cтатистика</A>");

    // 1. Links of the finished battles go to the current city's host.
    if (Contains(text, kFinished)) {
        const std::string city = "http://" + snapshot.cityName + snapshot.domainSuffix1 + "/";
        ReplaceAll(text, "'main.pl?setch=", "'" + city + "main.pl?setch=");
        ReplaceAll(text, "'main.pl?top=", "'" + city + "main.pl?top=");
        ReplaceAll(text, "HREF=\"zayavka.pl?level", "HREF=\"" + city + "zayavka.pl?level");
        ReplaceAll(text, "HREF=\"zayavka.pl?tklogs", "HREF=\"" + city + "zayavka.pl?tklogs");
        const size_t q = Find(text, "</TABLE>");
        if (q != npos) Insert(text, q + 8, snapshot.cityLogButtons);
    }

    // 2. Side choice: a refresh button between the two confirm buttons.
    const size_t q = Find(text, kSide);
    if (q != npos) {
        // The refresh row goes after the first "</TD></TR><TR>" (14 characters) that follows the
        // side heading. Its link is "FRF:" plus gocombat, my_id and level, in that order,
        // separated by semicolons. Each of these three values is taken from its first occurrence
        // in the whole page.
        const size_t a = Find(text, "</TD></TR><TR>", q + 1);
        if (a != npos) {
            const std::string g = TextSearch::TextBetween(text, "name=gocombat value=\"", "\">");
            const std::string l = TextSearch::TextBetween(text, "name=level value=", ">");
            const std::string m = TextSearch::TextBetween(text, "name=my_id value=", ">");
            const std::string h = "\"location.href='FRF:" + g + ";" + m + ";" + l + "'\"";
            Insert(text, a + 14,
                   "<TD align=center colspan=2><table border=0 width=100%><tr><td align=left><INPUT TYPE=submit name=confirm1 value=\"" +
                       kForThese + "\"></TD>" +
                       "<td align=center><INPUT TYPE=button name=confirm_refresh value=\"" + kRefresh +
                       "\" onclick=" + h + "></td>" +
                       "<TD align=right><INPUT TYPE=submit name=confirm2 value=\"" + kForThese +
                       "\"></td></tr></table></TD></TR><TR>");
        }
    }

    // 3. Countdowns: every minute value after the marker is wrapped for the script.
    {
        // A Splicer collects the span tags so a page with many battles is copied once; positions
        // grow because each search continues from the previous </B>. For example, "<B>3.5</B>"
        // after the marker becomes "<B><span class='qvtime'>3.5</span></B>".
        pageedit::Splicer splicer;
        bool any = false;
        size_t from = 0;
        for (;;) {
            const size_t b = Find(text, kStarts, from);
            if (b == npos) break;
            any = true;
            const size_t valueStart = b + kStarts.size();
            splicer.Add(valueStart, "<span class='qvtime'>");
            const size_t e = Find(text, "</B>", valueStart);
            if (e == npos) break;
            splicer.Add(e, "</span>");
            from = e;
        }
        splicer.Apply(text);
        // The update script lowers each qvtime span by 0.1 every 6000 ms and turns it red below 1.
        // It is added only when some countdown marker was found, and it goes before the first
        // </FORM>.
        if (any) {
            static const std::string script =
                "<script>\nfunction QVUpdateZVTimes(){"
                "\tvar divs=top.get_mainframe().document.getElementsByTagName('span');"
                "\tfor(var i=0;i<divs.length;i++){"
                "\t\tif(divs[i].className ==\"qvtime\"){"
                "\t\t\tvar tm = parseFloat(divs[i].innerHTML);"
                "\t\t\tif(tm<1)divs[i].style.color=\"red\";"
                "\t\t\tif(tm>0){"
                "\t\t\t\ttm-=0.1;"
                "\t\t\t\tdivs[i].innerHTML=tm.toFixed(1);"
                "\t\t\t}"
                "\t\t}"
                "\t}"
                "\tsetTimeout(\"QVUpdateZVTimes()\",6000);"
                "}"
                "setTimeout(\"QVUpdateZVTimes()\",6000);\n</script>";
            InsertBeforeFirst(text, "</FORM>", script);
        }
    }

    // 4. Names in the list get a pointer cursor.
    ReplaceAll(text, "s+=\"<B>\"+k[i].substring(1,k[i].length-1)+\"</B>\";",
               "s+=\"<B><SPAN style='cursor:pointer'>\"+k[i].substring(1,k[i].length-1)+\"</SPAN></B>\";");

    // 5. The shared information script.
    InsertAfterFirst(text, "</SCRIPT>", CommonInfBlock(snapshot));

    // 6. A statistics link beside each battle log link.
    static constexpr std::string_view kLogLink =
        "s+=' <A HREF=\"logs.pl?log='+c_id+'\" target=_blank>\xBB\xBB</A><BR>';";
    // The statistics link goes before the <BR> of the matched log-link script line, which is the
    // first <BR> after p, so both links are written on the same line.
    const size_t p = Find(text, kLogLink);
    if (p != npos) {
        const size_t br = Find(text, "<BR>", p + 1);
        if (br != npos) Insert(text, br, kStatsLink);
    }
}

// ---- kind 11: dungeon helpers --------------------------------------------------------------------

void RewriteDungeon(std::string& text, const PageSnapshot& snapshot) {
    // The shared block goes after the first </SCRIPT> (9 characters). The context menu script is
    // then inserted after that same first tag, so it ends up ahead of the shared block, whose own
    // closing tag is lowercase.
    const size_t p = Find(text, "</SCRIPT>");
    if (p == npos) return;
    Insert(text, p + 9, CommonInfBlock(snapshot));
    AddContextMenuScript(text);
}

// ---- kind 18: seller list ------------------------------------------------------------------------

void RewriteSellerList(std::string& text, const PageSnapshot& snapshot) {
    static const std::string kSellers = Cp("<small>Продают еврокредиты");
    static const std::string kAuto = Cp("Авто-продажа");
    static const std::string kOther = Cp("Другие способы оплаты");
    // Only pages with the euro-credit sellers heading are changed. qvalch is defined right after
    // the first <SCRIPT> (8 characters); it writes a box with the e-mail, the messenger status
    // image and the payment links, leaving out each part whose argument is empty.
    if (!Contains(text, kSellers)) return;
    const size_t q = Find(text, "<SCRIPT>");
    if (q == npos) return;
    const std::string fn =
        "function qvalch(mail,icq,url1,url2){"
        "var s='<div style=\"margin: 5px; padding: 5px;padding-left: 15px; border-top:1px solid #ffffff; border-bottom:1px solid #ffffff\">';"
        "if(mail!='')s+='<b>e-mail:</b> <a href=\"mailto:'+mail+'\">'+mail+'</a><br/>';"
        "if(icq!='')s+='<b>ICQ:</b> <img src=\"" +
        snapshot.messengerStatusPrefix + "'+icq+'" + snapshot.messengerStatusSuffix +
        "\" width=18 height=18 align=absmiddle> '+icq+'<br/>';"
        "if(url1!='')s+='<a href=\"'+url1+'\" target=_blank>" + kAuto + "</a>';"
        "if(url2!='')s+=' | <a href=\"'+url2+'\" target=_blank>" + kOther + "</a>';"
        "s+='</div>';document.write(s);}";
    Insert(text, q + 8, fn);

    const size_t r = Find(text, "<SCRIPT>w(");
    if (r == npos) return;
    // s points just past "<SCRIPT>", at the first w( call, and e is that script's closing tag; the
    // collected calls are written back in their order to replace exactly this span.
    const size_t s = r + 8;
    const size_t e = Find(text, "</SCRIPT>", s + 1);
    if (e == npos) return;
    TextList calls;
    TextSearch::CollectBetween(std::string_view(text).substr(s, e - s), "w(", ");", calls, true);
    std::string list;
    for (const auto& t : calls) {
        list += "w(" + t + ");";
        // After each call whose text contains the snapshot's seller nick, a qvalch call with the
        // seller's contact data is appended, so the box appears under that row; with an empty nick
        // no box is added.
        if (!snapshot.sellerNick.empty() && t.find(snapshot.sellerNick) != npos)
            list += "qvalch('" + snapshot.sellerEmail + "','" + snapshot.sellerMessenger + "','" +
                    snapshot.sellerPayUrl1 + " ','" + snapshot.sellerPayUrl2 + "');";
    }
    text.replace(s, e - s, list);
}

// ---- kind 21: battle script ----------------------------------------------------------------------

void RewriteBattleScript(std::string& text, const PageSnapshot& snapshot) {
    static const std::string kStarted = Cp("\nexternal.AddEvent(\"Начался бой!!!\",true);");
    // The closing message records the battle and the log lines carry its outcome. The game's
    // answer may hold them in either order, or in two answers: the outcome that comes first
    // waits for the record of its battle (qvOutcome/qvOutcomeOf), and a record completes at most
    // once (qvRecorded).
    static const std::string kMessage = Cp(
        "if(Sender.Node(oNode).message){"
        "\tvar ss =\"Бой закончен. Всего вами нанесено урона: <b>(\\\\-?\\\\d+) HP</b>. Получено опыта: <b>(\\\\-?\\\\d+)</b>.\";"
        "\tvar batRe = new RegExp(ss);"
        "\tvar batArr=Sender.Node(oNode).message.match(batRe);"
        "\tif(batArr && batArr.length == 3){"
        "\t\texternal.UpdateBattle(this.qvUser,this.qvBattle,batArr[1],this.qvHP,batArr[2],'-');this.qvRecorded=this.qvBattle+'';"
        "\t}"
        "\tss =\"Бой закончен. Всего вами нанесено урона: <b>(\\\\-?\\\\d+) HP</b>. Потеряно опыта: <b>(\\\\-?\\\\d+)</b>.\";"
        "\tbatRe = new RegExp(ss);"
        "\tbatArr=Sender.Node(oNode).message.match(batRe);"
        "   if(batArr && batArr.length == 3){"
        "\t\tvar qvLost=batArr[2]+'';if(qvLost.charAt(0)!='-')qvLost='-'+qvLost;"
        "\t\texternal.UpdateBattle(this.qvUser+'',this.qvBattle+'',batArr[1]+'',this.qvHP+'',qvLost,'-');this.qvRecorded=this.qvBattle+'';"
        "\t}"
        "\tif(this.qvRecorded==this.qvBattle+'' && this.qvOutcomeOf==this.qvBattle+''){"
        "\t\tvar qvOut=this.qvOutcome;this.qvOutcomeOf=null;this.qvRecorded=null;"
        "\t\texternal.UpdateBattle(this.qvUser+'','','','','',qvOut+'');"
        "\t}"
        "}");
    static const std::string kLogs = Cp(
        "var qvLogs = Sender.ObjectByXML(oNode);"
        "if(qvLogs){"
        "\tfor(var ii=0;ii<qvLogs.length;ii++){"
        "\t\tvar oLog = qvLogs[ ii ];"
        "\t\tvar ci=oLog.indexOf('Бой закончен. Победа за');"
        "\t\tif(ci>-1){"
        "\t\t\tvar victory=oLog.indexOf(this.qvUser,ci);"
        "\t\t\tvar vic ='no';"
        "\t\t\tif(victory>-1)vic='yes';"
        "\t\t\tif(this.qvRecorded!=null && this.qvRecorded==this.qvBattle+''){"
        "\t\t\t\tthis.qvRecorded=null;external.UpdateBattle(this.qvUser,'','','','',vic);"
        "\t\t\t}else{this.qvOutcome=vic;this.qvOutcomeOf=this.qvBattle+'';}"
        "\t\t}"
        "\t}"
        "}");

    const size_t p = Find(text, "function Init( sScript )");
    // The battle-start event is added only when snapshot.reminder is non-zero, at the start of the
    // first not-in-battle branch after Init.
    if (p != npos && snapshot.reminder != 0) {
        static constexpr std::string_view kInBattle = "if( !this.bInBattle ) {";
        const size_t a = Find(text, kInBattle, p + 1);
        if (a != npos) Insert(text, a + kInBattle.size(), kStarted);
    }
    const size_t q = Find(text, "for( var i = 0; i < oRoot.childNodes.length; i++ )");
    if (q == npos) return;
    // Before the loop over the answer's nodes, the damage and experience counters are reset, and
    // the battle number is taken from nBattle when it is not empty.
    Insert(text, q, "this.qvDamage=0; this.qvExpa =0; if(this.nBattle!='')this.qvBattle=this.nBattle;");
    // Only a fighter's node (one with a name) carries the character's hit points; the message
    // and log nodes have none and must not clear them.
    InsertAfterFirst(text, "oNode = Sender.ObjectByXML( oNode );",
                     "if(!oNode.enemy || oNode.enemy!=1){if(oNode.sName){this.qvUser = oNode.sName; this.qvHP=oNode.nHP;}}");
    // The message and logs handlers are placed right after their case labels, so they run first
    // within those cases.
    InsertAfterFirst(text, "case \"message\":", kMessage);
    InsertAfterFirst(text, "case \"logs\":", kLogs);
}

// ---- kind 22: frame menu -------------------------------------------------------------------------

void RewriteFrameMenu(std::string& text) {
    static constexpr std::string_view kMenu = "function OpenMenu( eEvent ) {";
    // The insert below uses p + 30, one past the marker's 29 characters, so a changed marker must
    // change both numbers.
    static_assert(kMenu.size() == 29);
    const size_t p = Find(text, kMenu);
    if (p == npos) return;
    // One character after the marker's end (the line break after the brace, in the game's page).
    Insert(text, p + 30,
           "var myEvent = eEvent || this.Self.Class.oWindow.event;external.ShowMenuEx(myEvent,0); return true;");
}

// ---- kind 24: forum smileys ----------------------------------------------------------------------

void RewriteForumSmileys(std::string& text, const PageSnapshot& snapshot) {
    // Builds arrSmiles from the snapshot and a Smile replacer that turns ":name:" into an image
    // for known names only, with at most 10 per post (the count is reset for each div). The scan
    // covers divs with exactly two children, skipping the first div and the last two. The script
    // goes before the first lowercase </body>.
    const std::string script =
        "\r\n<script>\r\n var arrSmiles={one:{w:0,h:0}};\r\n" + snapshot.smilesScript +
        "\r\nfunction Smile($0,$1){\tif( !arrSmiles[ $1 ] || ( Smile.nCount >= 10 ) ) return \":\" + $1 + \":\";Smile.nCount++; return \"<IMG border=0 src=" +
        snapshot.imageHostBase +
        "/i/smile/\" + $1 + \".gif width=\" + arrSmiles[ $1 ].w +\" height=\" + arrSmiles[ $1 ].h + \" alt='' />\";}"
        "\r\nvar divs=document.getElementsByTagName('div');for(var i=1;i<divs.length-2;i++)if(divs[i].children.length==2){Smile.nCount = 0;var s = divs[i].children[1].innerHTML; divs[i].children[1].innerHTML = s.replace( /\\:(\\w+)\\:/g, Smile ); }"
        "\r\nfunction QVAddSmile(code){document.forms['F1'].text.value+=code;}\r\n</script>\r\n";
    InsertBeforeFirst(text, "</body>", script);
    const size_t r = Find(text, "<input name=\"add\"");
    if (r == npos) return;
    // The smiley button goes before the first </td> after the add input, so it sits in that
    // input's cell and opens the program's smiley window through external.ShowSmilesF.
    const size_t td = Find(text, "</td>", r + 1);
    if (td == npos) return;
    Insert(text, td,
           "<br/><img src='" + snapshot.imageHostBase +
               "/i/move/b___smile.gif' style='cursor:pointer' title='QV Smiles' onclick='external.ShowSmilesF(window);' />");
}

}  // namespace qv
