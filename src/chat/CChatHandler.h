#pragma once
// Chat message handling of the main window: every chat line the game's chat frame shows passes
// through ChatParse (log, black list, link repair, private messages and chat tabs, notices,
// bracket lists, clan highlight, alert rules). Also sending chat messages, system lines, the
// character menu with its commands and the moderators' silence, and the rune lookup.
//
// Texts are Windows-1251 game text. Every game text placed inside a script string is escaped
// (JsEscape), so a crafted name or message cannot end the string or add script.

#include <ctime>
#include <functional>
#include <map>
#include <string>

#include <pugixml.hpp>

#include "chat/IChatHost.h"
#include "pages/PageEffects.h"

namespace qv {

class CChatLog;
class CFlashList;
class GameSession;
class TMyRegistry;

// What the page reports with the character menu's mouse event.
struct ChatMenuEvent {
    std::string tagName;    // the source element's tag name ("SPAN")
    std::string innerHtml;  // its inner HTML
    std::string chatText;   // inner text of the nearest ancestor of class "Chat" ("" = none)
    int screenX = 0;
    int screenY = 0;
};

class CChatHandler {
public:
    // usersRoot: the document element of inf/users.xml (the black list and the saved fighters
    // live in its qusers section). log may be null (no chat log). session: the character, the
    // form token and the game's frame, as the game reported them.
    CChatHandler(TMyRegistry& settings, const GameSession& session, IChatHost& host, CFlashList& rules,
                 pugi::xml_node usersRoot, CChatLog* log);
    // Takes back the rule handlers it gave the rules, which outlive it.
    ~CChatHandler();
    CChatHandler(const CChatHandler&) = delete;
    CChatHandler& operator=(const CChatHandler&) = delete;

    // The main window's moderator flags (set from the game's alignment value).
    ModeratorFlags moderator;
    // The name the character menu was last opened for and the chat text around it.
    std::string menuTarget;
    std::string menuChatText;

    // Chat line handling; returns the changed line ("" for a black-listed sender).
    std::string ChatParse(const std::string& line);
    // The handler the alert rules call with a matching rule's call text.
    void RunRuleScript(const std::string& text);
    // The alert rules' answer ("sender=text"): the text goes to the sender in private. Never
    // to the character itself, to a name that could break out of "private [...]", or twice
    // to one sender within kAnswerPauseSeconds (two clients must not answer each other
    // forever).
    void AnswerSender(const std::string& senderAndText);
    static constexpr int kAnswerPauseSeconds = 60;
    // The clock for the answer pause (tests set it).
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };
    // Sends a chat message through the chat frame's form; autoSender adds the auto-sender mark.
    void SendChatMessage(const std::string& text, bool autoSender = true);
    // A system line in the chat; with notify, also a notice with the tags removed.
    void AddEvent(const std::string& text, int flag);
    // The rune button for the users list, or "".
    std::string QVGetActiveContent() const;

    // The character menu. Returns the event's return value: false when the client's menu was
    // shown, true when the browser should show its own.
    bool ShowMenuEx(const ChatMenuEvent& event);
    // A command of the character menu by its tag (1 ... 13).
    void MenuCommand(int tag);
    // An item of "Молчанка" (forum = false) or "Форумка" (forum = true), tags 100 ... 107.
    void SilenceCommand(bool forum, int tag);
    // Adds a name to the saved fighters (trimmed; nothing when empty or already there).
    void AddToContact(const std::string& name);
    // The client keeps no ignore list: a warning box says so.
    void AddToIgnore(const std::string& name);

    // The rune lookup over the online list's NamesList.
    void FindRunes(const std::string& namesList);
    // The merge script for an answer of the rune site (line breaks already removed).
    static std::string RuneMergeScript(const std::string& answer, const std::string& runeHost);

    // The character menu as ShowMenuEx would pop it up for menuTarget (for the window and tests).
    CharacterMenu BuildMenu() const;

private:
    bool IsBlackListed(const std::string& sender) const;
    void BracketLists(std::string& line) const;

    TMyRegistry& settings_;
    const GameSession& session_;
    IChatHost& host_;
    CFlashList& rules_;
    pugi::xml_node usersRoot_;
    CChatLog* log_;
    bool gavePluginHandler_ = false;
    bool gaveSoundHandler_ = false;
    bool gaveAnswerHandler_ = false;
    std::map<std::string, std::time_t> answered_;  // sender -> time of the last answer
};

}  // namespace qv
