#pragma once
// The program's frame: it makes the parts of the main window and wires them together. The game
// runs in the main browser (tab "Главное", or the window's own browser in the Z-window layout);
// the browsing area, the actions and menus, the page calls, the status line, the login and the
// navigation are parts of their own; what other windows ask of the frame is CFrameCalls, the
// window's minimise, restore and close are CFrameWindowState.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/TWBrowser.h"
#include "core/COptionNotices.h"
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
class CFrameCalls;
class CFrameChatHost;
class CFrameStatus;
class CFrameWindowState;
class CLoginHandler;
class CMainActions;
class CMainBrowserCalls;
class CNavigationHandler;
class CProgramObjects;
class CTabbedArea;
class CStatusBar;
class TMyRegistry;
class TMyTrayIcon;
class TPanelEx;
class TQV;
class TZW;
class TreminderFrm;
class CDesktopNotifications;
class CNoticeRouter;

class TMainFrm : public QMainWindow {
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
    // Where notices go: the desktop's notification service, else the pop-up.
    CNoticeRouter& NoticeRouter() { return *router_; }
    CDesktopNotifications* DesktopNotifications() const { return desktop_; }
    // Another start of the program or a notice's "Открыть": the window comes back and takes
    // the focus (token: the desktop's activation token for it, may be empty).
    void BringForward(const QString& activationToken);
    CChatHandler* Chat() const;
    TPanelEx* LinksPanel() const { return area_->LinksPanel(); }
    TPanelEx* ForumsPanel() const { return area_->ForumsPanel(); }

    // What the program's windows and the frame's parts ask of the frame.
    IFrame& Frame() const;
    TWBrowser* MainBrowser() const { return mainBrowser_; }
    // The active tab of this window; in the Z-window layout the game's browser.
    TWBrowser* ActiveBrowser() const;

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
    // The frame follows the options it shows (title, icon, tool bar, check marks, zoom, the
    // Z-window's look) as each changes.
    void SubscribeOptions();

    TMyRegistry& settings_;
    TQV& data_;
    CProgramObjects& objects_;
    IBrowsingArea* area_ = nullptr;
    QPointer<TZW> zw_;              // a window of its own; the registry may free it first at shutdown
    QWidget* browsers_ = nullptr;  // what the stack panel stands beside
    TWBrowser* mainBrowser_ = nullptr;
    CBrowserToolBar* browserBar_ = nullptr;
    QToolBar* actionBar_ = nullptr;
    CMainActions* actions_ = nullptr;
    std::unique_ptr<CBandBar> bands_;
    std::unique_ptr<TreminderFrm> notices_;
    CDesktopNotifications* desktop_ = nullptr;  // a child of the window
    std::unique_ptr<CNoticeRouter> router_;
    // Before the parts that take it, so it outlives them.
    std::unique_ptr<CFrameCalls> frame_;
    // The help page's generated parts and the plug-ins, added to the frames they belong in.
    std::unique_ptr<CClientFrameScripts> frameScripts_;
    std::unique_ptr<CLoginHandler> login_;
    std::unique_ptr<CNavigationHandler> navigation_;
    std::unique_ptr<CFrameStatus> status_;
    std::unique_ptr<CMainBrowserCalls> calls_;
    std::unique_ptr<CFrameChatHost> chatHost_;
    std::unique_ptr<CFrameWindowState> state_;
    QTimer* startUpTimer_ = nullptr;
    bool shownOnce_ = false;
    // Last, so they end before the parts they reach.
    std::vector<COptionNotices::Subscription> options_;
};

}  // namespace qv
