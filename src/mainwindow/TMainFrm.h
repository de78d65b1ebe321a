#pragma once
// The program's frame: it makes the parts of the main window and wires them together. The game
// runs in the main browser (tab "Главное", or the window's own browser in the Z-window layout);
// the browsing area, the actions and menus, the page calls, the status line, the login and the
// navigation are parts of their own.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "browser/TWBrowser.h"
#include "mainwindow/IBrowsingArea.h"
#include "mainwindow/tabs/CTabBar.h"
#include "windows/IFrame.h"

class QTimer;
class QToolBar;

namespace qv {

class CBandBar;
class CBrowserToolBar;
class CChatHandler;
class CClientFrameScripts;
class CFrameChatHost;
class CFrameStatus;
class CLoginHandler;
class CMainActions;
class CMainBrowserCalls;
class CNavigationHandler;
class CProgramObjects;
class CStackPanel;
class CTabbedArea;
class CStatusBar;
class TMyRegistry;
class TMyTrayIcon;
class TPanelEx;
class TQV;
class TZW;
class TreminderFrm;

class TMainFrm : public QMainWindow, public IFrame {
    Q_OBJECT
public:
    TMainFrm(TMyRegistry& settings, TQV& data, CProgramObjects& objects);
    ~TMainFrm() override;

    // ---- the parts ----
    // The browsing area: this window's tabs, or the Z-window.
    IBrowsingArea& Area() const { return *area_; }
    // This window's tab strip (nullptr in the Z-window layout) and the Z-window (else nullptr).
    CTabBar* Tabs() const;
    TZW* ZWindow() const;
    CMainActions* MainActions() const { return actions_; }
    QToolBar* ActionToolBar() const { return actionBar_; }
    CBrowserToolBar* BrowserToolBar() const { return browserBar_; }
    CFrameStatus& Status() const { return *status_; }
    CStatusBar* StatusBarPanels() const;
    TMyTrayIcon* TrayIcon() const;
    // The status bar's panel texts.
    QString StatusText(int panel) const;
    TreminderFrm& Notices() { return *notices_; }
    CChatHandler* Chat() const;
    TPanelEx* LinksPanel() const { return area_->LinksPanel(); }
    TPanelEx* ForumsPanel() const { return area_->ForumsPanel(); }

    // ---- IFrame ----
    QWidget* FrameWidget() override { return this; }
    // Script (cp1251) in the main browser's top window, or in the active tab's.
    void RunScript(const std::string& script) override;
    void RunScriptInActiveTab(const std::string& script) override;
    // mode 8: window.open; else the address (made absolute on the current city) opens in the
    // game's main frame.
    void OpenAddress(const std::string& address, int mode) override;
    void PostToGame(const std::string& address, const std::string& targetFrame,
                    const std::string& referrer, const std::string& body) override;
    void OpenInNewTab(const QString& address) override { OpenInNewWindow(address); }
    void AddToPrivate(const std::string& name) override;
    void AppendToChatLine(const std::string& text) override;
    void AddEvent(const std::string& text) override;
    void ShowNotice(const std::string& utf8Text) override;
    void AddStackPanel(QWidget* panel, const QString& caption) override;
    void SetStatusText(int panel, const QString& text) override;
    void SettingsChanged() override;
    TWBrowser* MainBrowser() override { return mainBrowser_; }
    // The active tab of this window; in the Z-window layout the game's browser.
    TWBrowser* ActiveBrowser() override;
    void SetZoom(int percent) override;
    void MinimizeApp() override;
    void MaximizeWindow() override;
    void RestoreApp() override;
    // Closes the window for good (the exit flag), whatever the close settings say.
    void RequestExit() override;

    // ---- the browsing area's commands (menus, tool bars, keys) ----
    TWBrowser* OpenInNewWindow(const QString& address) { return area_->OpenInNewWindow(address); }
    void NewTab() { area_->NewTab(); }
    void LockActiveTab() { area_->LockActiveTab(); }
    void CloseActiveTab() { area_->CloseActiveTab(); }
    void CloseInfoTabs() { area_->CloseInfoTabs(); }
    void CloseAllTabs() { area_->CloseAllTabs(); }
    void ShowLinksPanel() { area_->ShowLinksPanel(); }
    void ShowForumsPanel() { area_->ShowForumsPanel(); }
    void GoBack() { ActiveBrowser()->Back(); }
    void GoForward() { ActiveBrowser()->Forward(); }

    // ---- login (CLoginHandler) and navigation (CNavigationHandler) ----
    void LoginWithAccount(int index);
    int LoginState() const;
    // The address the cast dialog was last given by a "mag:" link (cp1251).
    const std::string& MagTarget() const;
    // Status panels 1 and 3 and the login indicator from the status texts and the settings.
    void RefreshStatus();

    // Called once the window has closed for good (the program's message loop ends then).
    std::function<void()> OnClosed;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Wire();
    void BuildBars();
    void BuildTabbedArea(CTabbedArea& area);
    void BuildGameBrowser();
    void SaveOnClose();

    TMyRegistry& settings_;
    TQV& data_;
    CProgramObjects& objects_;
    IBrowsingArea* area_ = nullptr;
    QPointer<TZW> zw_;              // a window of its own; the registry may free it first at shutdown
    QWidget* browsers_ = nullptr;  // what the stack panel stands beside
    CStackPanel* stackPanel_ = nullptr;
    TWBrowser* mainBrowser_ = nullptr;
    CBrowserToolBar* browserBar_ = nullptr;
    QToolBar* actionBar_ = nullptr;
    CMainActions* actions_ = nullptr;
    std::unique_ptr<CBandBar> bands_;
    std::unique_ptr<TreminderFrm> notices_;
    // The help page's generated parts and the plug-ins, added to the frames they belong in.
    std::unique_ptr<CClientFrameScripts> frameScripts_;
    std::unique_ptr<CLoginHandler> login_;
    std::unique_ptr<CNavigationHandler> navigation_;
    std::unique_ptr<CFrameStatus> status_;
    std::unique_ptr<CMainBrowserCalls> calls_;
    std::unique_ptr<CFrameChatHost> chatHost_;
    QTimer* startUpTimer_ = nullptr;
    bool restoring_ = false;
    bool shownOnce_ = false;
    bool exitFlag_ = false;
    bool closed_ = false;
};

}  // namespace qv
