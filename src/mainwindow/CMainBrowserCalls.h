#pragma once
// Every call a game page can make to the frame through `external`, as one table: the start
// page and the login, the chat, the online list, the character's state, the battle diary, the
// short information, the auto-attacks, the navigator's QVMoveAllow, the plug-ins and the battle
// analyser. It also answers the getters the `external` object asks of its host.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/IExternalHost.h"

namespace qv {

class CProgramObjects;
class CFrameStatus;
class CLoginHandler;
class IFrame;
class TMyRegistry;
class TQV;
class TWBrowser;

class CMainBrowserCalls : public IExternalHost {
public:
    struct Parts {
        IFrame& frame;
        TMyRegistry& settings;
        // The chat, the online list and the diary (the chat is asked for when a page calls).
        CProgramObjects& objects;
        CLoginHandler& login;
        CFrameStatus& status;
        // The browser of the active tab (the other-nicknames lookup writes into its page).
        std::function<TWBrowser*()> activeBrowser;
    };
    explicit CMainBrowserCalls(Parts parts);
    ~CMainBrowserCalls() override;

    // Every browser of the frame: the page calls and this host.
    void Attach(TWBrowser& browser);
    // The game's browser only: QVMoveAllow leads the navigator on (when it was opened).
    void AttachMain(TWBrowser& browser);

    // ---- external host ----
    int OnlineCount() override;
    bool OnlineEntry(int index, OnlineEntryValues& out) override;
    std::string CharInfo(const std::string& name, int form) override;
    std::string CityLogSnippet() override;
    // FindMults of a character page: the lookup writes into the active browser's page.
    void QueueMults(const std::vector<std::string>& names) override;
    const GameSession* Session() override;

private:
    void GetShortInfo(const std::string& login, const std::string& function);
    void UpdateBattle(std::vector<std::string> texts);
    void SetAutoAttacks(int attacks, int blocks);

    Parts p_;
    // Answers that arrive after the frame has gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qv
