/*
 * Filters and decorates incoming chat lines and turns chat menu and rule actions into scripts the
 * host runs in the game page. ChatParse is the path for each line: it logs it, drops blacklisted
 * senders, handles private messages to or from the character, marks bracketed name lists, then
 * lets the shared rule list rewrite the line. The rule list's plugin, sound and answer handlers
 * are filled in on the first parse only where empty, and cleared again on destruction. MenuCommand
 * and SilenceCommand act on menuTarget and menuChatText, which ShowMenuEx stores before popping up
 * the menu.
 */
#include "chat/CChatHandler.h"

#include "chat/CChatLog.h"
#include "chat/CFlashList.h"
#include "core/CLocalizer.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/MessageBoxes.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "model/CNickList.h"
#include "model/CNickStore.h"
#include "model/GameSession.h"
#include "model/INoticeSink.h"
#include "model/ScriptText.h"
#include "core/text/TextEscape.h"
#include "core/text/TextReplace.h"
#include "core/text/TextSearch.h"
#include "pages/GameAddress.h"
#include "pages/PageSnapshot.h"

namespace qv {

namespace {


// Cyrillic literals meet game text in Windows-1251; each is converted once.
#define QV_CP(name, utf8)                                       \
    const std::string& name() {                                 \
        static const std::string text = Cp1251::FromUtf8(utf8); \
        return text;                                            \
    }
QV_CP(BeastMark, "(зверь")
QV_CP(RuneButton,
      " <INPUT TYPE=button value=\"Найти руны\" onclick=\"javascript:external.QVFindRunes();\">")
QV_CP(SelfSilence, "top.QV.addSys(\"Не стоит на себя молчанки кидать)\");")
QV_CP(RunesLabel, "\\nРун: ")
QV_CP(PagesLabel, "\\nСтраниц: ")
QV_CP(RunesDone, "<br><br>Поиск рун завершён")
#undef QV_CP

const char* const kClanWrapperOpen =
    "<div class='Chat' style=\"background-color:#fff;padding: 2px 0;\">";

// Escapes the name for the double-quoted script string, so a quote in a nick cannot end it.
std::string ChatTabsAdd(const std::string& name) {
    return "top.QV.ChatTabs.Add(\"" + JsEscape(name) + "\")";
}

}  // namespace

// Keeps references to settings, session, host and rules, which must outlive the handler; log may
// be null and usersRoot may be an empty node, both checked where used.
CChatHandler::CChatHandler(TMyRegistry& settings, const GameSession& session, IChatHost& host, CFlashList& rules,
                           pugi::xml_node usersRoot, CChatLog* log)
    : settings_(settings), session_(session), host_(host), rules_(rules), usersRoot_(usersRoot), log_(log) {}

// Clears only the rule handlers this object installed, since they capture this; a handler set by
// someone else is left alone.
CChatHandler::~CChatHandler() {
    if (gavePluginHandler_) rules_.pluginHandler = nullptr;
    if (gaveSoundHandler_) rules_.soundHandler = nullptr;
    if (gaveAnswerHandler_) rules_.answerHandler = nullptr;
}

// Builds a nick store over the users node on each call, so the current list is read.
bool CChatHandler::IsBlackListed(const std::string& sender) const {
    return CNickStore(usersRoot_).IsBlackListed(sender);
}

// Wraps each comma-separated item of the bracketed lists that follow the private header in span
// tags; the private recipient list itself is passed over, since the first search starts at its
// closing bracket. Example: "private [me] to [ann,bob]" becomes "private [me] to
// [<span>ann</span>, <span>bob</span>]". A FindFrom result of 0 means not found and ends the scan.
void CChatHandler::BracketLists(std::string& line) const {
    const std::size_t q = TextSearch::FindFrom(line, "private [");
    if (q == 0) return;
    // q + 9 skips the nine characters of "private [".
    std::size_t d = TextSearch::FindFrom(line, "]", q + 9);
    while (d != 0) {
        const std::size_t i = TextSearch::FindFrom(line, "[", d);
        if (i == 0) break;
        const std::size_t b = i + 1;
        const std::size_t f = TextSearch::FindFrom(line, "]", b);
        if (f == 0) break;
        const std::string segment = TextSearch::Copy(line, static_cast<std::ptrdiff_t>(b),
                                            static_cast<std::ptrdiff_t>(f - b));
        // A nested bracket stops the scan and leaves the rest of the line as it is.
        if (segment.find('[') != std::string::npos) break;
        TextSearch::Delete(line, static_cast<std::ptrdiff_t>(b), static_cast<std::ptrdiff_t>(f - b));
        const std::string trimmed = TextSearch::Trim(segment);
        // When the list had spaces around it, one space is put back on each side after wrapping.
        const bool padded = trimmed.size() < segment.size();

        std::vector<std::string> items;
        std::size_t start = 0;
        for (;;) {
            std::size_t comma = trimmed.find(',', start);
            items.push_back(trimmed.substr(start, comma == std::string::npos
                                                      ? std::string::npos
                                                      : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        std::string wrapped;
        for (std::size_t k = 0; k < items.size(); ++k) {
            // Empty items, as from ",,", are skipped; items are not trimmed, so " bob" keeps its
            // leading space inside the span.
            if (items[k].empty()) continue;
            wrapped += "<span>" + items[k] + "</span>";
            if (k + 1 < items.size()) wrapped += ", ";
        }
        if (padded) wrapped = " " + wrapped + " ";
        TextSearch::Insert(line, static_cast<std::ptrdiff_t>(b), wrapped);
        // The next search starts past the inserted text and its closing bracket, so the new spans
        // are never scanned again.
        d = wrapped.size() + b + 1;
    }
}

// Returns an empty string for a line that must not be shown, otherwise the decorated line; empty
// input comes back unchanged.
std::string CChatHandler::ChatParse(const std::string& input) {
    if (input.empty()) return input;
    std::string line = input;

    // Logging comes first, so the chat log keeps even lines the blacklist then hides.
    if (log_ && settings_.SaveChatLogs) log_->Append(line);

    // The sender is the text between "[<SPAN>" and the next "</", the nick that starts the line.
    const std::string sender = TextSearch::TextBetween(line, "[<SPAN>", "</");
    const std::string& me = session_.characterName;

    // Blacklist filtering and all private handling need the character's name; until it is known,
    // lines pass through.
    if (!me.empty() && !sender.empty() && IsBlackListed(sender)) return {};

    line = GameAddress::CleanGameLinks(line);

    if (!me.empty()) {
        std::string recipients = TextSearch::TextBetween(line, "private [", "]");
        // A substring test: the character's name anywhere in the recipient list counts as
        // addressed to it.
        if (recipients.find(me) != std::string::npos) {
            std::string message;
            const std::string header = "private [" + recipients + "]";
            const std::size_t at = line.find(header);
            if (at != std::string::npos) {
                // The message is whatever follows the header, with tags stripped; it is used only
                // in the popup notice.
                message = TextReplace::StripTags(std::string_view(line).substr(at + header.size()));
                if (settings_.newOnPrivate == 1) host_.RunScript(ChatTabsAdd(sender));
            }
            if (settings_.popup == 1 && !sender.empty()) {
                std::string notice = "Получено сообщение от:\r\n" + Cp1251::ToUtf8(sender);
                if (!message.empty()) notice += "\r\n" + Cp1251::ToUtf8(message);
                ShowNotice(notice);
            }
        }
        // A private message the character sends to exactly one recipient opens a tab for that
        // recipient; a list with commas opens none.
        if (sender == me && !recipients.empty()) {
            recipients = TextSearch::Trim(recipients);
            if (recipients.find(',') == std::string::npos && settings_.newOnPrivate == 1)
                host_.RunScript(ChatTabsAdd(recipients));
        }
        BracketLists(line);
    }

    // Decided before the rules run, since they may rewrite the line.
    const bool clanWrap =
        settings_.HiliteKlanPrivate && line.find("private [klan") != std::string::npos;

    // Installed only when empty, so handlers set by another user of the rule list stay; the flags
    // tell the destructor which ones to clear.
    if (!rules_.pluginHandler) {
        rules_.pluginHandler = [this](const std::string& text) { RunRuleScript(text); };
        gavePluginHandler_ = true;
    }
    if (!rules_.soundHandler) {
        rules_.soundHandler = [this](const std::string& file) { host_.PlaySound(file); };
        gaveSoundHandler_ = true;
    }
    if (!rules_.answerHandler) {
        rules_.answerHandler = [this](const std::string& text) { AnswerSender(text); };
        gaveAnswerHandler_ = true;
    }
    rules_.ApplyRules(line);

    if (clanWrap) line = kClanWrapperOpen + line + "</div>";
    return line;
}

// Turns a rule's script text into a call guarded by its function name: "Foo(1);" becomes
// "if(Foo)Foo(1);". Text without a parenthesis gets the guard 0 and so never runs; text of one
// character or less is ignored.
void CChatHandler::RunRuleScript(const std::string& input) {
    std::string text = TextSearch::Trim(input);
    if (text.size() <= 1) return;
    if (text.back() == ';') text.pop_back();
    std::string guard = "0";
    const std::size_t paren = text.find('(');
    if (paren != std::string::npos) guard = text.substr(0, paren);
    host_.RunScript("if(" + guard + ")" + text + ";");
}

// Expects "sender = text". Refused: an empty part, a sender with brackets, angle brackets, quotes
// or line breaks, which could alter the private header, the character itself compared
// case-insensitively in Windows-1251, and a sender answered less than kAnswerPauseSeconds ago.
void CChatHandler::AnswerSender(const std::string& senderAndText) {
    const std::size_t eq = senderAndText.find('=');
    if (eq == std::string::npos) return;
    const std::string sender = TextSearch::Trim(senderAndText.substr(0, eq));
    const std::string text = TextSearch::Trim(senderAndText.substr(eq + 1));
    if (sender.empty() || text.empty()) return;
    if (sender.find_first_of("[]<>\"\r\n") != std::string::npos) return;
    if (Cp1251::Lower(sender) == Cp1251::Lower(session_.characterName)) return;
    // clock, when set, replaces the system time.
    const std::time_t now = clock ? clock() : std::time(nullptr);
    auto last = answered_.find(sender);
    if (last != answered_.end() && now - last->second < kAnswerPauseSeconds) return;
    // The time is recorded only when an answer is actually sent.
    answered_[sender] = now;
    SendChatMessage("private [" + sender + "] " + text, true);
}

// Builds a script that copies the fields of the bottom frame's form F1 into a query, adds the text
// and sends it with AjaxLoad to /ch.pl; autoSender adds autofluder=1.
void CChatHandler::SendChatMessage(const std::string& text, bool autoSender) {
    // The query value is escaped for the query, then for the quoted script string: an
    // apostrophe in a message must not break the script.
    const std::string encoded = JsEscape(TextEscape::EscapeQueryValue(text));
    std::string s;
    s += "var cform=top.frames['bottom'].document.F1;";
    s += "var qvquery='show='+cform.show.value;";
    s += "qvquery+='&color='+cform.color.value;";
    s += "qvquery+='&sys='+cform.sys.value;";
    s += "qvquery+='&na='+cform.na.value;";
    s += "qvquery+='&om='+cform.om.value;";
    s += "qvquery+='&lid='+cform.lid.value;";
    s += "qvquery+='&sound='+cform.sound.value;";
    s += "qvquery+='&text=" + encoded + "';";
    s += "qvquery+='&sbm=Submit';";
    s += "qvquery+=\"&ver=\"+top.chat_version+\"&aun=\"+top.aun;";
    if (autoSender) s += "qvquery+=\"&autofluder=1\";";
    s += "AjaxLoad('/ch.pl?'+qvquery,AjaxRefreshed);";
    host_.RunScript(s);
}

// Adds the text as a system line in the chat; a nonzero flag also shows it as a notice, tags
// stripped and converted to UTF-8.
void CChatHandler::AddEvent(const std::string& text, int flag) {
    host_.RunScript("top.QV.addSys(\"" + JsEscape(text) + "\");");
    if (flag != 0) ShowNotice(Cp1251::ToUtf8(TextReplace::StripTags(text)));
}

// The rune search button only when showchat is 1, otherwise nothing.
std::string CChatHandler::QVGetActiveContent() const {
    return settings_.showchat == 1 ? RuneButton() : std::string();
}

// Builds the menu for menuTarget from the personal menu spec: silenceAt is the first "Молчанка"
// item, officeAt the last non-separator item with tag 5. Moderators see every item, with silence
// menus disabled on themselves and office posting needing another person, a chat line and the host
// ready. For others the block from the item before "Молчанка" through officeAt is hidden; without
// a tag-5 item that is everything from there to the end, and without "Молчанка" nothing is hidden.
CharacterMenu CChatHandler::BuildMenu() const {
    CharacterMenu menu;
    menu.target = menuTarget;
    const bool notSelf = menuTarget != session_.characterName;
    const std::vector<MenuItemSpec>& spec = PersonalMenuSpec();
    // The moderator block runs from the separator before "Молчанка" through the office
    // posting item (tag 5).
    std::size_t silenceAt = spec.size(), officeAt = spec.size();
    for (std::size_t k = 0; k < spec.size(); ++k) {
        if (spec[k].caption == "Молчанка" && silenceAt == spec.size()) silenceAt = k;
        if (!spec[k].separator && spec[k].tag == 5) officeAt = k;
    }
    // With "Молчанка" first in the spec the block starts at item 0.
    const std::size_t blockFrom = silenceAt > 0 ? silenceAt - 1 : 0;
    for (std::size_t k = 0; k < spec.size(); ++k) {
        const MenuItemSpec& s = spec[k];
        CharacterMenuItem item;
        item.caption = s.caption;
        // Items with a submenu get tag 0, so choosing them sends no command.
        item.tag = s.submenu.empty() ? s.tag : 0;
        item.separator = s.separator;
        item.visible = true;
        item.enabled = true;
        // Tag 6's caption is localized text 548 followed by the target's name in UTF-8.
        if (!s.separator && s.tag == 6) item.caption = LangText(548) + Cp1251::ToUtf8(menuTarget);
        const bool silenceMenu = s.caption == "Молчанка" || s.caption == "Форумка";
        const bool office = !s.separator && s.tag == 5;
        if (moderator.moderator) {
            if (silenceMenu) item.enabled = notSelf;
            if (office)
                item.enabled = notSelf && !menuChatText.empty() && host_.OfficePostingReady();
        } else if (k >= blockFrom && k <= officeAt && silenceAt < spec.size()) {
            item.visible = false;
            if (silenceMenu || office) item.enabled = false;
        }
        menu.items.push_back(std::move(item));
    }
    return menu;
}

// Returns true without a menu for beast entries, clan entries and any element but SPAN. Otherwise
// takes the name between brackets, or the whole inner HTML, stores it with the chat line for the
// later command, and shows the menu at the event's screen position, returning false.
bool CChatHandler::ShowMenuEx(const ChatMenuEvent& event) {
    if (event.innerHtml.find(BeastMark()) != std::string::npos ||
        event.innerHtml.find("klan") != std::string::npos || event.tagName != "SPAN")
        return true;
    std::string name = TextSearch::TextBetween(event.innerHtml, "[", "]");
    if (name.empty()) name = event.innerHtml;
    menuTarget = name;
    menuChatText = event.chatText;
    host_.PopupCharacterMenu(BuildMenu(), event.screenX, event.screenY);
    return false;
}

// Acts on menuTarget as ShowMenuEx stored it; an unknown tag does nothing.
void CChatHandler::MenuCommand(int tag) {
    const std::string& name = menuTarget;
    switch (tag) {
        case 1: host_.AddTo(name); break;
        case 2: host_.AddToPrivate(name); break;
        case 3: host_.RunScript(ChatTabsAdd(name)); break;
        case 4: host_.ShowBattleAnalyzer(name); break;
        case 5: host_.OfficePost(name, menuChatText); break;
        case 6: {
            // The character page is opened on a random city host taken from the current page
            // snapshot.
            const std::string city = RandomCityHost(*CurrentPageSnapshot());
            // The new window is opened by a script with the address in double quotes.
            host_.OpenAddress(TextReplace::ReplaceAll(TextEscape::EscapeUrl("http://" + city + "/inf.pl?login=" + name),
                                            "\"", "%22"),
                              8);
            break;
        }
        case 7: break;
        case 8:
            host_.SetTransferTarget(name);
            // The random number makes each exchange request address unique.
            host_.RunScript("cht('/exchange.pl?setkredit='+Math.random())");
            break;
        case 9: AddToContact(name); break;
        case 10: AddToIgnore(name); break;
        case 11: host_.RunScript("top.QV.loadPage('/ch_r.pl?ignore=" + JsEscape(name) + "');"); break;
        case 12: host_.CopyToClipboard(Cp1251::ToUtf8(name)); break;
        case 13: host_.StartTradeLookup(name); break;
        default: break;
    }
}

// Tags 100 to 107 pick a duration from kMinutes: 100 is 15 minutes, 103 is 120, 107 is 1440; forum
// sends fsilence instead of silence. A target equal to the character gets a system message
// instead.
void CChatHandler::SilenceCommand(bool forum, int tag) {
    static const int kMinutes[8] = {15, 30, 60, 120, 180, 360, 720, 1440};
    if (tag < 100 || tag > 107) return;
    if (menuTarget == session_.characterName) {
        host_.RunScript(SelfSilence());
        return;
    }
    // The name is escaped as a form value so that it cannot add fields to the body.
    const std::string body = std::string(forum ? "fsilence" : "silence") + "=" +
                             TextEscape::EscapeQueryValue(menuTarget) +
                             "&time=" + std::to_string(kMinutes[tag - 100]) +
                             "&sd4=" + session_.sd4;
    // The post goes to the light or dark moderator script by the moderator's side; with neither
    // flag nothing is sent.
    if (moderator.lightModerator)
        host_.PostToGame("/light.pl?qvpost=1", session_.mainFrameName, "", body);
    else if (moderator.darkModerator)
        host_.PostToGame("/dark.pl?qvpost=1", session_.mainFrameName, "", body);
}

// Does nothing without a users node; the name is stored in UTF-8.
void CChatHandler::AddToContact(const std::string& name) {
    if (!usersRoot_) return;
    CNickStore(usersRoot_).AddSavedFighter(Cp1251::ToUtf8(name));
}

void CChatHandler::AddToIgnore(const std::string& name) {
    ShowWarning("Not worked yet :" + Cp1251::ToUtf8(name));
}

// Builds the script that merges the rune site's answer into the users list of the activeusers
// frame. For each login= entry in the answer it finds that name in the list, keeps the list's HTML
// up to the end of that line, and adds a link to the site's user page with an icon whose alt text
// holds the name and, when present, its runes and pages values. It ends by adding a hidden
// "checked" span and a completion note to the room element.
std::string CChatHandler::RuneMergeScript(const std::string& answer, const std::string& runeHost) {
    const std::string site = "http://" + runeHost;
    std::string s;
    s += "var d=top.frames['activeusers'].document;";
    // The answer comes from an outside site: escaped for the string, and every name is
    // HTML-escaped before it reaches the page.
    s += "var nt = '" + JsEscape(answer) + "';";
    s += "var a='';var loaded=0;var waitFlag = true;var s='';";
    s += "var ulist = d.all('users');";
    s += "var i =ulist.innerHTML;";
    s += "e=nt.search('login=');";
    s += "while (e>-1){";
    s += "nt=nt.substr(e+6);var q=nt.indexOf('\"');if(q<0){break;}";
    s += "var y=nt.substr(0,q);nt=nt.substr(q);";
    s += "var nx=nt.indexOf('login=');var cur=nx<0?nt:nt.substr(0,nx);";
    s += "var h=function(t){return t.replace(/&/g,'&amp;').replace(/</g,'&lt;')"
         ".replace(/>/g,'&gt;').replace(/\"/g,'&quot;').replace(/'/g,'&#39;');};";
    s += "var m=i.indexOf(y+\"',true\");";
    s += "if(m>-1){";
    s += "a+=i.substr(0,m+12);i=i.substr(m+12);";
    s += "var br=i.indexOf('<BR>');if(br<0){br=i.length;}";
    s += "a+=i.substr(0,br)+'<a href=\"" + site + "/?user='+h(y)+'\" target=_blank>';";
    s += "s+=y;var t=y;";
    s += "var r=cur.indexOf('runes=');if(r>-1){var rv=cur.substr(r+6);"
         "t+='" + RunesLabel() + "'+rv.substr(0,rv.indexOf('\"')<0?rv.length:rv.indexOf('\"'));}";
    s += "var p=cur.indexOf('pages=');if(p>-1){var pv=cur.substr(p+6);"
         "t+='" + PagesLabel() + "'+pv.substr(0,pv.indexOf('\"')<0?pv.length:pv.indexOf('\"'));}";
    s += "a+='<img src=\"" + site + "/pictures/ginf.gif\" width=11 border=0 alt=\"'+h(t)+'\">';";
    s += "a+='</a>';i=i.substr(br);";
    s += "}";
    s += "e=nt.search('login=');";
    s += "}";
    s += "ulist.innerHTML=a+i+'<span id=\"checked\" style=\"{display: none}\"></span>';";
    s += "var f=d.getElementById('room');";
    s += "f.innerHTML=f.innerHTML+'" + RunesDone() + "';";
    return s;
}

// Posts the names list to the rune site synchronously; an empty list or empty answer does nothing.
// Line breaks are removed from the answer before it goes into the script.
void CChatHandler::FindRunes(const std::string& namesList) {
    if (namesList.empty()) return;
    const std::string& host = Hosts().runeSite;
    std::string answer =
        host_.PostSync("http://" + host + "/?act=users&short=1", "userslist=" + TextEscape::EscapeUrl(namesList));
    if (answer.empty()) return;
    std::string clean;
    clean.reserve(answer.size());
    for (char c : answer)
        if (c != '\r' && c != '\n') clean += c;
    host_.RunScript(RuneMergeScript(clean, host));
}

}  // namespace qv
