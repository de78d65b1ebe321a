#include "mainwindow/TMainFrm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QToolBar>
#include <QTimer>
#include <QPointer>
#include <cctype>
#include <cmath>
#include <malloc.h>

#include "browser/CExternalDispatch.h"
#include "browser/CInterception.h"
#include "browser/TShortInfo.h"
#include "battles/CBattleDiary.h"
#include "chat/CChatHandler.h"
#include "chat/CChatLog.h"
#include "chat/CFlashList.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/MessageBoxes.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/panels/TreminderFrm.h"
#include "mainwindow/CFrameChatHost.h"
#include "mainwindow/CFrameStatus.h"
#include "mainwindow/CLoginHandler.h"
#include "mainwindow/CMainBrowserCalls.h"
#include "mainwindow/CProgramObjects.h"
#include "mainwindow/CNavigationHandler.h"
#include "mainwindow/actions/CCharacterMenu.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/panels/CBandBar.h"
#include "mainwindow/panels/CImageListIcons.h"
#include "mainwindow/panels/CStatusBar.h"
#include "mainwindow/panels/CStackPanel.h"
#include "mainwindow/panels/TMyTrayIcon.h"
#include "mainwindow/panels/TPanelEx.h"
#include "mainwindow/tabs/CBrowserToolBar.h"
#include "mainwindow/tabs/CHistoryBox.h"
#include "mainwindow/tabs/CTabContainer.h"
#include "mainwindow/tabs/CTabbedArea.h"
#include "mainwindow/tabs/CTabHandlers.h"
#include "mainwindow/tabs/CTabRules.h"
#include "mainwindow/zwindow/TZW.h"
#include "core/CBandLayout.h"
#include "mainwindow/actions/CQuickUseMenus.h"
#include "windows/WindowRegistry.h"
#include "windows/battles/BattleAnalyzerCalls.h"
#include "windows/characters/COtherNicknames.h"
#include "windows/settings/CPluginBridge.h"
#include "mainwindow/CClientFrameScripts.h"
#include "model/CBKUser.h"
#include "model/COnlineUsers.h"
#include "model/ScriptText.h"
#include "pages/HttpHelpers.h"
#include "pages/PageRewriters.h"
#include "pages/TextUtils.h"
#include "qt/CQtMainThreadPoster.h"
#include "qt/CSoundPlayer.h"
#include "transfers/TransferUtils.h"

namespace qv {

namespace {

const char* const kTitle = "Quovant III";

QString U(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }
QString From1251(const std::string& s) { return U(Cp1251::ToUtf8(s)); }

}  // namespace

TMainFrm::TMainFrm(TMyRegistry& settings, TQV& data, CProgramObjects& objects)
    : settings_(settings), data_(data), objects_(objects) {
    setObjectName(QStringLiteral("TMainFrm"));
    setWindowTitle(QString::fromLatin1(kTitle));

    notices_ = std::make_unique<TreminderFrm>();
    notices_->SetAnchor(this);
    notices_->OnLeftClick = [this] {
        if (!isVisible()) RestoreApp();
    };
    SetNoticeSink(notices_.get());

    frameScripts_ = std::make_unique<CClientFrameScripts>(data_, settings_.programFolder);

    // The commands: one action list; the menu bar and the other menus are built from it.
    actions_ = new CMainActions(*this, settings_, data_);
    actions_->BuildMenuBar(menuBar());
    actionBar_ = new QToolBar(QStringLiteral("Панель действий"), this);
    actionBar_->setObjectName(QStringLiteral("ActionToolBar"));
    addToolBar(Qt::TopToolBarArea, actionBar_);
    actionBar_->hide();
    actionBar_->installEventFilter(actions_);  // a double click opens its customisation
    login_ = std::make_unique<CLoginHandler>(*this, settings_, data_);
    navigation_ = std::make_unique<CNavigationHandler>(*this, settings_, data_, *login_);
    chatHost_ = std::make_unique<CFrameChatHost>(*this, actions_->CharacterMenus(), *navigation_,
                                                 [this] { return objects_.Chat(); });
    objects_.StartChat(*chatHost_);
    status_ = std::make_unique<CFrameStatus>(*this, *this, settings_, data_, [this] { return mainBrowser_; });
    status_->OnRestore = [this] { RestoreApp(); };
    calls_ = std::make_unique<CMainBrowserCalls>(CMainBrowserCalls::Parts{
        *this, settings_, *objects_.Chat(), objects_.Online(), *objects_.Diary(), *login_, *status_,
        [this] { return ActiveBrowser(); }});
    BuildFrame();

    RefreshStatus();
    QGuiApplication::setApplicationDisplayName(U(settings_.progName));

    if (settings_.open == 1) {
        resize(1024, 720);
        setWindowState(Qt::WindowMaximized);
    } else {
        setGeometry(settings_.windowX, settings_.windowY, settings_.windowWidth, settings_.windowHeight);
    }

    startUpTimer_ = new QTimer(this);
    startUpTimer_->setSingleShot(true);
    startUpTimer_->setInterval(1000);
    connect(startUpTimer_, &QTimer::timeout, this, &TMainFrm::StartUpTimerFired);
}

TMainFrm::~TMainFrm() {
    if (NoticeSinkSlot() == notices_.get()) SetNoticeSink(nullptr);
    delete zw_.data();
}

TZW* TMainFrm::ZWindow() const { return zw_.data(); }
CChatHandler* TMainFrm::Chat() const { return objects_.Chat(); }

// The frame's commands work on the active tab of this window; the Z-window's tabs are its own.
TWBrowser* TMainFrm::ActiveBrowser() const {
    TWBrowser* b = area_->ActiveBrowser();
    return b && b->window() == this ? b : mainBrowser_;
}

CTabBar* TMainFrm::Tabs() const {
    CTabBar* tabs = area_->Tabs();
    return tabs && tabs->window() == this ? tabs : nullptr;
}

void TMainFrm::AttachHandlers(TWBrowser& browser) { calls_->Attach(browser); }

// ---- operations -------------------------------------------------------------------------

void TMainFrm::RunScript(const std::string& script) { mainBrowser_->ExecScript1251(script); }
void TMainFrm::RunScriptUtf8(const std::string& script) { mainBrowser_->ExecScript(U(script)); }

std::string TMainFrm::GameAddress(const std::string& address) const {
    const std::string city = settings_.cityName.empty() ? std::string("www") : settings_.cityName;
    return TextUtils::CityAddress(address, city, Hosts().Domain1());
}

void TMainFrm::OpenAddress(const std::string& address, int mode) {
    if (mode == 8) {
        RunScript("window.open(\"" + JsEscape(address) + "\");");
        return;
    }
    mainBrowser_->Navigate(From1251(GameAddress(address)), From1251(settings_.mainFrameName));
}

void TMainFrm::PostToGame(const std::string& address, const std::string& targetFrame, const std::string& referrer,
                          const std::string& body) {
    mainBrowser_->NavigatePost(From1251(GameAddress(address)), From1251(targetFrame),
                               QByteArray::fromStdString(body), From1251(referrer));
}

TWBrowser* TMainFrm::OpenInNewWindow(const QString& address) { return area_->OpenInNewWindow(address); }

// ---- chat host --------------------------------------------------------------------------

void TMainFrm::AddToPrivate(const std::string& name) { RunScript("top.AddToPrivate('" + JsEscape(name) + "',true);"); }
void TMainFrm::RunScriptInActiveTab(const std::string& script) {
    if (TWBrowser* b = ActiveBrowser()) b->ExecScript(From1251(script));
}

void TMainFrm::AppendToChatLine(const std::string& text) {
    RunScript("try{var f=top.frames['bottom'].document.F1;f.text.value+='" + JsEscape(text) +
              "';f.text.focus();}catch(e){}");
}

void TMainFrm::AddEvent(const std::string& text) {
    if (CChatHandler* chat = objects_.Chat()) chat->AddEvent(text, 0);
}

void TMainFrm::ShowNotice(const std::string& utf8Text) { notices_->ShowNotice(utf8Text); }

void TMainFrm::AddStackPanel(QWidget* panel, const QString& caption) {
    // The stack panel stands at the right of the browsers, made with its first panel.
    if (!stackPanel_) stackPanel_ = CStackPanel::PlaceBeside(*browsers_);
    stackPanel_->AddPanel(panel, caption);
}

void TMainFrm::SetStatusText(int panel, const QString& text) { status_->SetText(panel, text); }

void TMainFrm::SettingsChanged() {
    area_->ApplySettings();
    status_->ApplyProgramName();
    status_->ApplyProgramIcon();
    ApplyDisplayChecks();
    // The login action and menu, then the lists of the start page when it is shown.
    if (actions_) actions_->SettingsChanged();
    StartPageLists();
    RefreshStatus();
}

void TMainFrm::ApplyDisplayChecks() {
    if (!actions_) return;
    const std::pair<const char*, int> checks[] = {{"htmImage", settings_.showImages},
                                                  {"htmVideo", settings_.showVideos},
                                                  {"htmSound", settings_.playSounds},
                                                  {"htmAnim", settings_.playAnimations}};
    for (const auto& [name, value] : checks)
        if (QAction* a = actions_->Action(QString::fromLatin1(name))) a->setChecked(value != 0);
}

// ---- login and navigation ----------------------------------------------------------------

void TMainFrm::StartPageLists() { login_->StartPageLists(); }
void TMainFrm::LoginWithAccount(int index) { login_->LoginWithAccount(index); }
int TMainFrm::LoginState() const { return login_->LoginState(); }
void TMainFrm::GoToStartPage() {
    std::string host = data_.HostOfCity(settings_.town);
    if (host.empty()) host = Hosts().capitalCityHost;
    login_->StartPageOnly();
    mainBrowser_->Navigate(QString::fromUtf8(("http://" + host).c_str()));
}
const std::string& TMainFrm::MagTarget() const { return navigation_->MagTarget(); }

// ---- status -------------------------------------------------------------------------------

void TMainFrm::RefreshStatus() { status_->Refresh(); }
QString TMainFrm::StatusText(int panel) const { return status_->Text(panel); }
CStatusBar* TMainFrm::StatusBarPanels() const { return status_->Bar(); }
TMyTrayIcon* TMainFrm::TrayIcon() const { return status_->Tray(); }

// ---- lifecycle ----------------------------------------------------------------------------

void TMainFrm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        // A minimised program gives its unused heap back.
        malloc_trim(0);
        if (settings_.showtry != 0) status_->Tray()->SetVisible(true);
        // Only the tray icon stays; the window leaves the task bar.
        if (settings_.showtry == 1) QTimer::singleShot(0, this, [this] { hide(); });
    }
}

void TMainFrm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    bands_->Restore(TQV::Section(data_.usersDocument, "settings"), settings_.zwEnabled);
    startUpTimer_->start();
}

void TMainFrm::StartUpTimerFired() {
    startUpTimer_->stop();
    const QString start = QStringLiteral("http://") + QString::fromStdString(settings_.siteHost);
    mainBrowser_->Navigate(start);
    // The engine's very first request can stall while its network side starts; a start page
    // that has not arrived after a while is asked for once more (never over a page the player
    // has since gone to).
    QTimer::singleShot(10000, this, [this, start] {
        const QString at = mainBrowser_->LocationAddress();
        if (mainBrowser_->LocationName().isEmpty() && (at.isEmpty() || at.startsWith(start)))
            mainBrowser_->Navigate(start);
    });
}

// ---- the frame's parts --------------------------------------------------------------------

void TMainFrm::BuildFrame() {
    browserBar_ = new CBrowserToolBar(actions_->Action(QStringLiteral("Action6")), actions_->Action(QStringLiteral("Action4")), this);
    insertToolBar(actionBar_, browserBar_);
    insertToolBarBreak(actionBar_);
    connect(browserBar_->BackAction(), &QAction::triggered, this, &TMainFrm::GoBack);
    connect(browserBar_->ForwardAction(), &QAction::triggered, this, &TMainFrm::GoForward);
    connect(browserBar_->StopAction(), &QAction::triggered, this, &TMainFrm::StopLoading);
    connect(browserBar_->RefreshAction(), &QAction::triggered, this, &TMainFrm::ReloadActive);

    // The layout is fixed for the run by zwEnabled as read at start.
    if (settings_.zwEnabled)
        BuildZWindowArea();
    else
        BuildTabbedArea();

    status_->Build(actions_->ChatMenu(), actions_->TrayMenu());

    bands_ = std::make_unique<CBandBar>(*this, menuBar(), browserBar_, actionBar_);
    bands_->RebuildActionBar(actions_->Actions(), CBandLayout::ReadToolBar(TQV::Section(data_.usersDocument, "settings"),
                                                                             static_cast<int>(actions_->Actions().size())));
}

void TMainFrm::BuildTabbedArea() {
    // The tab strip over the tab container; tab 0 ("Главное") is the game.
    auto* area = new CTabbedArea(settings_, data_, this);
    setCentralWidget(area);
    area_ = area;
    browsers_ = area->Container();
    CTabBar* tabs = area->Tabs();
    tabs->SetBoxes(browserBar_->AddressBox(), browserBar_->CharacterBox());
    tabs->SetContextMenu(actions_->TabMenu(), actions_->Action(QStringLiteral("Action16")));
    tabs->OnBrowserCreated = [this](TWBrowser& b) { AttachHandlers(b); };
    tabs->OnStatusText = [this](const QString& text) { status_->BrowserText(text); };
    tabs->OnDownloadBegin = [this] { status_->DownloadBegin(); };
    tabs->OnDownloadComplete = [this] { status_->DownloadComplete(); };
    tabs->OnGameBeforeNavigate = [this](BeforeNavigateArgs& a) { navigation_->BeforeNavigate(a); };
    tabs->OnGameDocumentComplete = [this](TWBrowser& b, FrameReport& f) { navigation_->DocumentComplete(b, f); };
    tabs->AddTab(false);
    tabs->SetCaption(0, QStringLiteral("Главное"));
    tabs->Activate(0);
    mainBrowser_ = tabs->Browser(0);
    calls_->AttachMain(*mainBrowser_);
}

void TMainFrm::BuildZWindowArea() {
    // The game in a browser of the window's own; every other window goes to the Z-window.
    zw_ = new TZW(settings_, data_, [this](TWBrowser& b) { AttachHandlers(b); });
    area_ = zw_.data();
    auto* browser = new TWBrowser(this);
    browser->setObjectName(QStringLiteral("MainBrowser"));
    setCentralWidget(browser);
    mainBrowser_ = browser;
    browsers_ = browser;
    AttachHandlers(*browser);
    calls_->AttachMain(*browser);
    CTabHandlers::AttachExternal(*browser, settings_, data_);
    browser->OnStatusTextChange = [this](const QString& text) { status_->BrowserText(text); };
    browser->OnDownloadBegin = [this] { status_->DownloadBegin(); };
    browser->OnDownloadComplete = [this] { status_->DownloadComplete(); };
    browser->OnNewWindow = [this]() -> TWBrowser* { return OpenInNewWindow(QString()); };
    browser->OnBeforeNavigate = [this](BeforeNavigateArgs& a) { navigation_->BeforeNavigate(a); };
    browser->OnDocumentComplete = [this](TWBrowser& b, FrameReport& f) { navigation_->DocumentComplete(b, f); };
    // The browser band's boxes have no tabs here: what they open goes to the Z-window.
    connect(browserBar_->AddressBox(), &CHistoryBox::Entered, this, [this](const QString& address) {
        OpenInNewWindow(address);
    });
    connect(browserBar_->CharacterBox(), &CHistoryBox::Entered, this, [this](const QString& name) {
        OpenInNewWindow(From1251(CTabRules::CharacterAddress(data_.RandomCityHost(), Cp1251::FromUtf8(name.toUtf8().toStdString()))));
    });
    QPointer<TZW> zw(zw_);
    Windows().Register("TZW", [zw]() -> QWidget* { return zw.data(); });
}

// ---- commands ---------------------------------------------------------------------------

void TMainFrm::NewTab() { area_->NewTab(); }
void TMainFrm::LockActiveTab() { area_->LockActiveTab(); }
void TMainFrm::CloseActiveTab() { area_->CloseActiveTab(); }
void TMainFrm::CloseInfoTabs() { area_->CloseInfoTabs(); }
void TMainFrm::CloseAllTabs() { area_->CloseAllTabs(); }
void TMainFrm::GoBack() { ActiveBrowser()->Back(); }
void TMainFrm::GoForward() { ActiveBrowser()->Forward(); }
void TMainFrm::StopLoading() { ActiveBrowser()->Stop(); }
void TMainFrm::ReloadActive() { ActiveBrowser()->Reload(); }

void TMainFrm::SetZoom(int percent) {
    settings_.zoom = percent;
    ActiveBrowser()->SetZoom(percent);
    if (actions_) actions_->ShowZoom(percent);
}

void TMainFrm::ShowLinksPanel() { area_->ShowLinksPanel(); }
void TMainFrm::ShowForumsPanel() { area_->ShowForumsPanel(); }

void TMainFrm::MinimizeApp() {
    // Hiding into the tray happens on the state change (changeEvent).
    showMinimized();
}

void TMainFrm::MaximizeWindow() { showMaximized(); }

void TMainFrm::RestoreApp() {
    if (restoring_) return;  // the program password is being asked
    if (settings_.Secure1 == 1 && settings_.Secure2 == 1 && Windows().Has("TuPass")) {
        restoring_ = true;
        const bool allowed = Windows().Open("TuPass");
        restoring_ = false;
        if (!allowed) return;
    }
    if (isMinimized() || !isVisible()) showNormal();
    raise();
    activateWindow();
    status_->Tray()->SetVisible(false);
}

void TMainFrm::RequestExit() {
    exitFlag_ = true;
    close();
}

void TMainFrm::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    if (settings_.close != 1 && !exitFlag_) {
        event->ignore();
        if (settings_.showtry != 0) status_->Tray()->SetVisible(true);
        if (settings_.showtry == 1)
            hide();
        else
            showMinimized();
        return;
    }
    SaveOnClose();
    closed_ = true;
    event->accept();
    if (OnClosed) OnClosed();
}

void TMainFrm::SaveOnClose() {
    status_->Tray()->SetVisible(false);
    // The size as it is, also when maximised.
    const QRect g = geometry();
    settings_.windowX = g.x();
    settings_.windowY = g.y();
    settings_.windowWidth = g.width();
    settings_.windowHeight = g.height();
    try {
        pugi::xml_node layout = TQV::Section(data_.usersDocument, "settings");
        bands_->Save(layout);
        CBandLayout::WriteToolBar(layout, bands_->ActionBarPositions(actions_->Actions()));
        area_->SaveLists();
    } catch (...) {
        // A failing save of the layout must not stop the close.
    }
    try {
        objects_.FlashRules()->Save(TQV::Section(data_.usersDocument, "flashlist"));
    } catch (...) {
        // A failing list must not stop the close.
    }
    notices_->hide();
}

}  // namespace qv
