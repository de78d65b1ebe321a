#pragma once
// The program's frame: the main browser as the first tab "Главное", the start-up timer that
// opens the start page, the operations every part uses (run script, open address, post to the
// game), and the handlers of the page-script calls of the main browser.

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/TWBrowser.h"
#include "mainwindow/IBrowsingArea.h"
#include "mainwindow/tabs/CTabBar.h"
#include "windows/IFrame.h"

class QProgressBar;
class QTimer;
class QAction;
class QToolBar;

namespace qv {

class CClientFrameScripts;
class CFrameChatHost;
class CFrameStatus;
class CMainBrowserCalls;
class CProgramObjects;

class CBattleDiary;
class CChatHandler;
class COnlineUsers;
class CChatLog;
class CFlashList;
class CBandBar;
class CLoginHandler;
class CNavigationHandler;
class CBrowserToolBar;
class CMainActions;
class CStatusBar;
class CStackPanel;
class CTabBar;
class TMyTrayIcon;
class TPanelEx;
class TreminderFrm;
class TZW;
class TMyRegistry;
class TQV;

class TMainFrm : public QMainWindow, public IFrame {
    Q_OBJECT
public:
    TMainFrm(TMyRegistry& settings, TQV& data, CProgramObjects& objects);
    ~TMainFrm() override;

    TWBrowser* MainBrowser() const { return mainBrowser_; }
    TWBrowser* ActiveBrowser() const;
    // The tab strip (a tab list: count(), setCurrentIndex() and the tab operations).
    CTabBar* Tabs() const;
    CStatusBar* StatusBarPanels() const;
    TMyTrayIcon* TrayIcon() const;
    CFrameStatus& Status() const { return *status_; }
    CBrowserToolBar* BrowserToolBar() const { return browserBar_; }
    // The Z-window (Z-window layout only, else nullptr).
    TZW* ZWindow() const;
    // The side panels, once opened.
    TPanelEx* LinksPanel() const { return area_->LinksPanel(); }
    TPanelEx* ForumsPanel() const { return area_->ForumsPanel(); }
    // The tabs: the tabbed area here, or the Z-window.
    IBrowsingArea& Area() const { return *area_; }
    TreminderFrm& Notices() { return *notices_; }
    CChatHandler* Chat() const;

    // ---- operations ----
    // Runs script (Windows-1251 / UTF-8 text) in the main browser's top window.
    void RunScript(const std::string& script) override;
    void RunScriptUtf8(const std::string& script);
    // mode 8: window.open; else the address (made absolute on the current city) opens in the
    // game's main frame.
    void OpenAddress(const std::string& address, int mode) override;
    void PostToGame(const std::string& address, const std::string& targetFrame,
                    const std::string& referrer, const std::string& body) override;
    // A new tab with the address; in the Z-window layout the Z-window opens it and shows.
    TWBrowser* OpenInNewWindow(const QString& address);

    // ---- frame, as the secondary windows see it ----
    QWidget* FrameWidget() override { return this; }
    void RunScriptInActiveTab(const std::string& script) override;
    void OpenInNewTab(const QString& address) override { OpenInNewWindow(address); }
    void AppendToChatLine(const std::string& text) override;
    void AddEvent(const std::string& text) override;
    void ShowNotice(const std::string& utf8Text) override;
    void AddStackPanel(QWidget* panel, const QString& caption) override;
    void SetStatusText(int panel, const QString& text) override;
    void SettingsChanged() override;

    // ---- chat ----
    void AddToPrivate(const std::string& name) override;

    // ---- login and the start page (CLoginHandler) ----
    void StartPageLists();
    void LoginWithAccount(int index);
    // Opens the start page of the chosen city without filling it (a pending login is dropped).
    void GoToStartPage();
    // The game browser's navigation and page-complete events are CNavigationHandler's.

    // ---- commands of the menus, tool bars and keys ----
    void NewTab();
    // Locks or unlocks the tab the tab menu was opened on (else the active tab).
    void LockActiveTab();
    void CloseActiveTab();
    void CloseInfoTabs();
    void CloseAllTabs();
    void GoBack();
    void GoForward();
    void StopLoading();
    void ReloadActive();
    // Stores `zoom` and applies it to the active browser.
    void SetZoom(int percent);
    void ShowLinksPanel();
    void ShowForumsPanel();
    // Minimise as the settings say (to the tray when `showtry` is 1).
    void MinimizeApp();
    void MaximizeWindow();
    // Restore from the tray or the task bar (asks the program password when armed).
    void RestoreApp();
    QToolBar* ActionToolBar() const { return actionBar_; }
    CMainActions* MainActions() const { return actions_; }

    // Closes the window for good (the exit flag), whatever the close settings say.
    void RequestExit();
    // Called once the window has closed for good (the program's message loop ends then).
    std::function<void()> OnClosed;

    // The address the cast dialog was last given by a "mag:" link (cp1251).
    const std::string& MagTarget() const;
    int LoginState() const;

    // Status panels 1 and 3 and the login indicator from the status texts and the settings.
    void RefreshStatus();
    // The status bar texts, for the status bar and tests.
    QString StatusText(int panel) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void AttachHandlers(TWBrowser& browser);
    std::string GameAddress(const std::string& address) const;
    void StartUpTimerFired();
    void SaveOnClose();
    void BuildFrame();
    void BuildTabbedArea();
    void BuildZWindowArea();
    void ApplyDisplayChecks();

    TMyRegistry& settings_;
    TQV& data_;
    CProgramObjects& objects_;
    IBrowsingArea* area_ = nullptr;
    QWidget* browsers_ = nullptr;  // what the stack panel stands beside
    CBrowserToolBar* browserBar_ = nullptr;
    // A window of its own; the registry may free it first at shutdown.
    QPointer<TZW> zw_;
    CStackPanel* stackPanel_ = nullptr;
    std::unique_ptr<CBandBar> bands_;
    bool restoring_ = false;
    TWBrowser* mainBrowser_ = nullptr;
    QTimer* startUpTimer_ = nullptr;
    std::unique_ptr<TreminderFrm> notices_;
    // The help page's generated parts and the plug-ins, added to the frames they belong in.
    std::unique_ptr<CClientFrameScripts> frameScripts_;
    CMainActions* actions_ = nullptr;
    QToolBar* actionBar_ = nullptr;
    QAction* runScriptAction_ = nullptr;
    QAction* loginAction_ = nullptr;

    std::unique_ptr<CLoginHandler> login_;
    std::unique_ptr<CNavigationHandler> navigation_;
    std::unique_ptr<CFrameChatHost> chatHost_;
    std::unique_ptr<CFrameStatus> status_;
    std::unique_ptr<CMainBrowserCalls> calls_;
    bool shownOnce_ = false;
    bool exitFlag_ = false;
    bool closed_ = false;
};

}  // namespace qv
