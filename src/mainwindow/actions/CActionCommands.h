#pragma once
// The commands of the action table that do more than open a window or an address: each is one
// member, named in the table. Game text handed to pages is escaped here.

#include <QObject>
#include <QString>
#include <string>

#include "windows/WindowRegistry.h"

namespace qv {

class CFindBar;
class CMainActions;
class TMainFrm;
class TMyRegistry;
class TQV;

class CActionCommands : public QObject {
    Q_OBJECT
public:
    CActionCommands(TMainFrm& frame, TMyRegistry& settings, TQV& data, CMainActions& actions);

    // Opens a registered window; false, with a message saying so, when it is not there.
    bool OpenWindow(const std::string& name);
    bool OpenWindow(const std::string& name, WindowArgs& args);
    // A pseudo-random number 0 ... 32767 over 32767 with ten decimals.
    std::string RandomFraction();
    // The script that F3 runs: ask for a random strike, then attack.
    static const char* AutoAttackScript();

    // ---- commands (the table's names in comments) ----
    void Bank();                // ActBank
    void Login();               // LoginAction
    void BlackList();           // chatBlack
    void GoToStartPage();       // GoToBK
    void SavePage();            // vSave
    void FindByNick();          // UserInfo
    void CustomizeToolBar();    // customizeTools
    void Minimize();            // wMin
    void Maximize();            // wMax
    void Restore();             // wRest
    void DropAll();             // shmotDrop
    void Calculator();          // torgCalcW
    void TrackedCharacters();   // Action5
    void ClearGameCookies();    // bkCookieClear
    void Exit();                // qvExit
    void Reload();              // vRefresh
    void ViewSource();          // vCode
    void Find();                // vFind
    void OpenUrlInMain();       // vOpenUrl
    void OpenUrlFromMain();     // vOpenUrl1
    void ScriptWindow();        // vShowMemo
    void EditTemplates();       // Action18
    void News();                // helpNews
    void Help();                // help
    void EngineSettings();      // setInet
    void EditAccounts();        // redUsers
    void Afk();                 // Action1
    void Dnd();                 // Action2
    void CloseActiveTab();      // Action3
    void CloseInfoTabs();       // Action4
    void CloseAllTabs();        // Action6
    void ForumsPanel();         // Action8
    void AddFavourite();        // actFavoritesAdd
    void LinksPanel();          // actFavoritesShow
    void FixLayout();           // Action7
    void CopyCookies();         // Action13
    void NewTab();              // Action15
    void LockTab();             // Action16
    void ClearInternetCache();  // Action17
    void ClearImageCache();     // Action19
    void CustomZoom();          // Action27

    // The last script of the script window (UTF-8).
    const QString& LastScript() const { return lastScript_; }

private:
    void AskAddress(int mode);
    void ChatCommand(const QString& prompt, const char* command);
    void Info(const QString& text);

    TMainFrm& frame_;
    TMyRegistry& settings_;
    TQV& data_;
    CMainActions& actions_;
    CFindBar* findBar_ = nullptr;
    QString lastScript_;
};

}  // namespace qv
