#pragma once
// The commands of the action table that do more than open a window or an address: each is one
// member, named in the table. Game text handed to pages is escaped here.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>

#include "windows/WindowRegistry.h"

namespace qv {

class CFindBar;
class CMainActions;
class CChatHandler;
class CLoginHandler;
class IBrowsingArea;
class IFrame;
class GameSession;
class TMyRegistry;
class TQV;
class TWBrowser;

class CActionCommands : public QObject {
    Q_OBJECT
public:
    // chat: the chat the chat commands go to (asked when one runs).
    CActionCommands(IFrame& frame, IBrowsingArea& area, CLoginHandler& login, std::function<CChatHandler*()> chat,
                    TMyRegistry& settings, const GameSession& session, TQV& data, CMainActions& actions);

    // Opens a registered window; false, with a message saying so, when it is not there.
    bool OpenWindow(const std::string& name);
    bool OpenWindow(const std::string& name, WindowArgs& args);
    // A pseudo-random number 0 ... 32767 over 32767 with ten decimals.
    std::string RandomFraction();
    // The script that F3 runs: ask for a random strike, then attack.
    static const char* AutoAttackScript();

    // ---- the commands of the table (their action names in comments) ----
    void Bank();                // ActBank
    void Login();               // LoginAction
    void BlackList();           // chatBlack
    void SavePage();            // vSave
    void FindByNick();          // UserInfo
    void CustomizeToolBar();    // customizeTools
    void DropAll();             // shmotDrop
    void Calculator();          // torgCalcW
    void TrackedCharacters();   // Action5
    void ViewSource();          // vCode
    void Find();                // vFind
    void ScriptWindow();        // vShowMemo
    void EditTemplates();       // Action18
    void News();                // helpNews
    void Help();                // help
    void RestoreWindow();       // wRest
    void EngineSettings();      // setInet
    void EditAccounts();        // redUsers
    void AddFavourite();        // actFavoritesAdd
    void FixLayout();           // Action7
    void CopyCookies();         // Action13
    void ClearInternetCache();  // Action17
    void ClearGameCookies();    // bkCookieClear
    void ClearImageCache();     // Action19
    void CustomZoom();          // Action27
    // Asks for an address and opens it in the main frame (mode 0) or from it (mode 8).
    void AskAddress(int mode);
    // Asks for a text and sends the chat command with it.
    void ChatCommand(const QString& prompt, const char* command);

    IFrame& Frame() { return frame_; }
    IBrowsingArea& Area() { return area_; }
    CLoginHandler& LoginHandler() { return login_; }

    // The last script of the script window (UTF-8).
    const QString& LastScript() const { return lastScript_; }

private:
    void Info(const QString& text);

    IFrame& frame_;
    IBrowsingArea& area_;
    CLoginHandler& login_;
    std::function<CChatHandler*()> chat_;
    TMyRegistry& settings_;
    const GameSession& session_;
    TQV& data_;
    CMainActions& actions_;
    CFindBar* findBar_ = nullptr;
    QString lastScript_;
    QPointer<TWBrowser> helpTab_;  // the help's tab while it is open
};

}  // namespace qv
