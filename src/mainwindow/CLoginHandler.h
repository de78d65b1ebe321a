#pragma once
// The start page and the login: the start page's content (version, account and city lists, the
// order site's login, the version check), logging in with a stored account (a direct post or the
// game's login form filled when it has loaded), and what follows when a character has entered.

#include <QElapsedTimer>
#include <QPointer>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>

namespace qv {

class GameSession;
class IFrame;
class TMyRegistry;
class TWBrowser;
class TQV;

class CLoginHandler {
public:
    // session: the login writes the character the game reports into it.
    CLoginHandler(IFrame& frame, TMyRegistry& settings, GameSession& session, TQV& data);

    // The start page asked for its content (GetQVIndexContent).
    void StartPageContent();
    // The account and city lists of the start page, when it is shown.
    void StartPageLists();
    void LoginWithAccount(int index);
    // A page of the game tab has loaded while a login waits: when the tab's committed document
    // is a game page and its form F1 posts to the game, the form is filled and sent, once per
    // login (both read in the document by the client's isolated script). Any other page leaves
    // the login waiting (neither a page's report of itself nor the tab's pending address is
    // trusted).
    void FillLoginForm(TWBrowser& browser);
    // BkLoadComplete: the character's name (cp1251), or "" to read it from the login cookie.
    void CharacterEntered(std::string name);

    // The start page is opened for the player to log in by hand: a pending login is dropped,
    // so the page is not filled.
    void StartPageOnly() { loginState_ = -1; }
    // "Переход на стартовую страницу": the chosen city's start page, without a login.
    void GoToStartPage();
    // After a character entered and the chat was set up: the status and the character's menus.
    std::function<void()> OnCharacterEntered;
    // 0 idle, 1 the next completed page is the login page to fill in, -1 the start page was
    // opened without a login.
    int LoginState() const { return loginState_; }

private:
    pugi::xml_node ChosenAccount();
    IFrame& frame_;
    TMyRegistry& settings_;
    GameSession& session_;
    TQV& data_;
    int selectedAccount_ = 0;
    int loginState_ = 0;
    QElapsedTimer fillInFlight_;  // started while a fill's answer is out
    // A page that completed while a fill's answer was out: filled once that answer is in (or
    // has timed out), else a game page that loads just after a foreign one is never filled.
    QPointer<TWBrowser> refill_;
    void FillDeferred();
    // Answers that arrive after the frame has gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qv
