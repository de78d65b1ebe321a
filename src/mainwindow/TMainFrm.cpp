#include "mainwindow/TMainFrm.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include "chat/CChatHandler.h"
#include "core/CBandLayout.h"
#include "core/CSettingsStore.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CClientFrameScripts.h"
#include "mainwindow/CFrameCalls.h"
#include "mainwindow/CFrameChatHost.h"
#include "mainwindow/CFrameStatus.h"
#include "mainwindow/CFrameWindowState.h"
#include "mainwindow/CLoginHandler.h"
#include "mainwindow/CMainBrowserCalls.h"
#include "mainwindow/CNavigationHandler.h"
#include "mainwindow/CProgramObjects.h"
#include "mainwindow/actions/ActionIds.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/actions/CMainMenus.h"
#include "mainwindow/actions/CQuickUseMenus.h"
#include "mainwindow/panels/CBandBar.h"
#include "mainwindow/panels/CNoticeRouter.h"
#include "mainwindow/panels/TMyTrayIcon.h"
#include "mainwindow/panels/TreminderFrm.h"
#include "mainwindow/tabs/CBrowserToolBar.h"
#include "mainwindow/tabs/CHistoryBox.h"
#include "mainwindow/tabs/CTabContainer.h"
#include "mainwindow/tabs/CTabHandlers.h"
#include "mainwindow/tabs/CTabRules.h"
#include "mainwindow/tabs/CTabbedArea.h"
#include "mainwindow/zwindow/TZW.h"
#include "model/INoticeSink.h"
#include "qt/CDesktopNotifications.h"
#include "windows/WindowRegistry.h"

namespace qv {

namespace {

QString From1251(const std::string& s) { return QString::fromUtf8(Cp1251::ToUtf8(s).c_str()); }

}  // namespace

TMainFrm::TMainFrm(TMyRegistry& settings, TQV& data, CProgramObjects& objects)
    : settings_(settings), data_(data), objects_(objects) {
    setObjectName(QStringLiteral("TMainFrm"));
    setWindowTitle(QString::fromUtf8(settings_.progName.c_str()));
    notices_ = std::make_unique<TreminderFrm>();
    notices_->SetAnchor(this);
    notices_->OnLeftClick = [this] {
        if (!isVisible()) frame_->RestoreApp();
    };
    QString desktopId = QGuiApplication::desktopFileName();
    if (desktopId.isEmpty()) desktopId = QStringLiteral("example.quovant.Quovant");
    desktop_ = new CDesktopNotifications(QStringLiteral("Quovant"), desktopId, QDBusConnection::sessionBus(), this);
    desktop_->OnOpen = [this](const QString& token) { BringForward(token); };
    router_ = std::make_unique<CNoticeRouter>(*this, *notices_, desktop_);
    SetNoticeSink(router_.get());
    frame_ = std::make_unique<CFrameCalls>(*this, settings_, objects_, *router_);
    frameScripts_ = std::make_unique<CClientFrameScripts>(data_, settings_.programFolder);

    // The parts, each before the first that needs it: the page calls are attached to every
    // browser the browsing area makes.
    login_ = std::make_unique<CLoginHandler>(*frame_, settings_, objects_.Session(), data_);
    navigation_ = std::make_unique<CNavigationHandler>(*frame_, settings_, objects_.Session(), data_, *login_);
    status_ = std::make_unique<CFrameStatus>(*this, *frame_, settings_, objects_.Session(), data_, [this] { return mainBrowser_; });
    calls_ = std::make_unique<CMainBrowserCalls>(CMainBrowserCalls::Parts{
        *frame_, settings_, objects_, *login_, *status_, [this] { return ActiveBrowser(); }});
    // The layout is fixed for the run by zwEnabled as read at start.
    CTabbedArea* tabbed = nullptr;
    if (settings_.zwEnabled) {
        zw_ = new TZW(settings_, data_, [this](TWBrowser& b) { calls_->Attach(b); });
        area_ = zw_.data();
    } else {
        area_ = tabbed = new CTabbedArea(settings_, data_, this);
    }
    auto chat = [this] { return objects_.Chat(); };
    actions_ = new CMainActions(*frame_, *area_, *login_, chat, settings_, objects_.Session(), data_);
    chatHost_ = std::make_unique<CFrameChatHost>(*frame_, actions_->CharacterMenus(), *navigation_, chat);
    objects_.StartChat(*chatHost_);
    Wire();

    BuildBars();
    if (tabbed)
        BuildTabbedArea(*tabbed);
    else
        BuildGameBrowser();
    calls_->AttachMain(*mainBrowser_);
    // The game comes back by itself when its renderer dies.
    mainBrowser_->SetReloadAfterCrash(true);
    status_->Build(actions_->Menus().ChatMenu(), actions_->Menus().TrayMenu());
    bands_ = std::make_unique<CBandBar>(*this, menuBar(), browserBar_, actionBar_);
    bands_->RebuildActionBar(actions_->Actions(), CBandLayout::ReadToolBar(CSettingsStore(data_.usersDocument).Section(),
                                                                             static_cast<int>(actions_->Actions().size())));
    state_ = std::make_unique<CFrameWindowState>(CFrameWindowState::Parts{
        *this, settings_, data_, objects_, *status_, *bands_, *actions_, *area_, *notices_});
    state_->OnClosed = [this] {
        if (OnClosed) OnClosed();
    };
    frame_->Bind({*area_, *mainBrowser_, *browsers_, *status_, *actions_, *login_, *state_});
    RefreshStatus();
    actions_->ApplyToolBarRule();
    SubscribeOptions();

    // The toolkit's own record of the place (it also knows the screen) where one was saved,
    // else the stored numbers. "Automatically maximise" decides the state alone, and it is
    // asked for last, so nothing after it takes it back.
    const QByteArray saved = QByteArray::fromBase64(QByteArray(CSettingsStore(data_.usersDocument).Section()
                                                                   .child(CFrameWindowState::kWindowElement)
                                                                   .attribute("geometry")
                                                                   .value()));
    if (settings_.open == 1) {
        if (saved.isEmpty() || !restoreGeometry(saved)) resize(1024, 720);
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        setGeometry(settings_.windowX, settings_.windowY, settings_.windowWidth, settings_.windowHeight);
        if (!saved.isEmpty() && restoreGeometry(saved)) setWindowState(windowState() & ~Qt::WindowMaximized);
    }
    // The start page a second after the window is first shown.
    startUpTimer_ = new QTimer(this);
    startUpTimer_->setSingleShot(true);
    startUpTimer_->setInterval(1000);
    connect(startUpTimer_, &QTimer::timeout, this, [this] {
        const QString start = QStringLiteral("http://") + QString::fromStdString(Hosts().siteHost);
        mainBrowser_->Navigate(start);
        // The engine's very first request can stall while its network side starts; a start page
        // that has not arrived after a while is asked for once more (never over a page the player
        // has since gone to).
        QTimer::singleShot(10000, this, [this, start] {
            const QString at = mainBrowser_->LocationAddress();
            if (mainBrowser_->LocationName().isEmpty() && (at.isEmpty() || at.startsWith(start)))
                mainBrowser_->Navigate(start);
        });
    });
}

TMainFrm::~TMainFrm() {
    if (NoticeSinkSlot() == router_.get()) SetNoticeSink(nullptr);
    delete zw_.data();
}

void TMainFrm::SubscribeOptions() {
    COptionNotices& notices = settings_.Notices();
    options_.push_back(notices.Subscribe({"main/progName"}, [this](const std::string&) {
        status_->ApplyProgramName();
        // The caption keeps what follows the name (the city).
        const QString name = QString::fromUtf8(settings_.progName.c_str());
        const int dash = windowTitle().indexOf(QStringLiteral(" - "));
        setWindowTitle(dash < 0 ? name : name + windowTitle().mid(dash));
    }));
    options_.push_back(notices.Subscribe({"main/programicon"}, [this](const std::string&) { status_->ApplyProgramIcon(); }));
    options_.push_back(notices.Subscribe(
        {"engine/DisplayInlineImages", "engine/DisplayInlineVideos", "engine/Play_Background_Sounds",
         "engine/Play_Animations", "main/showToolPanel"},
        [this](const std::string&) {
            actions_->ShowToggles();
            actions_->ApplyToolBarRule();
        }));
    options_.push_back(notices.Subscribe({"engine/ZoomFactor"}, [this](const std::string&) { actions_->ShowZoom(settings_.zoom); }));
    options_.push_back(notices.Subscribe({"zw/top", "zw/new", "zw/alpha", "zw/close"},
                                         [this](const std::string&) { area_->ApplySettings(); }));
}

void TMainFrm::Wire() {
    status_->OnRestore = [this] { frame_->RestoreApp(); };
    login_->OnCharacterEntered = [this] {
        RefreshStatus();
        // Moderator flags, the moderator menu, the quick-use menus and the template items.
        actions_->CharacterEntered();
    };
    navigation_->OnCastTarget = [this](const std::string& target) { actions_->QuickUse().SetCastTarget(target); };
    navigation_->OnPetLinks = [this](const std::vector<std::string>& links) { actions_->QuickUse().PetPageRead(links); };
    navigation_->OnPageDone = [this] { RefreshStatus(); };
    navigation_->ChatOf = [this] { return objects_.Chat(); };
}

void TMainFrm::BringForward(const QString& activationToken) {
    // The Wayland platform hands the token to the compositor with the next activation request.
    if (!activationToken.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    frame_->RestoreApp();
    if (isVisible() && windowHandle()) windowHandle()->requestActivate();
}

TZW* TMainFrm::ZWindow() const { return zw_.data(); }
CChatHandler* TMainFrm::Chat() const { return objects_.Chat(); }
CStatusBar* TMainFrm::StatusBarPanels() const { return status_->Bar(); }
TMyTrayIcon* TMainFrm::TrayIcon() const { return status_->Tray(); }
QString TMainFrm::StatusText(int panel) const { return status_->Text(panel); }
void TMainFrm::RefreshStatus() { status_->Refresh(); }
void TMainFrm::LoginWithAccount(int index) { login_->LoginWithAccount(index); }
int TMainFrm::LoginState() const { return login_->LoginState(); }
const std::string& TMainFrm::MagTarget() const { return navigation_->MagTarget(); }

IFrame& TMainFrm::Frame() const { return *frame_; }
TWBrowser* TMainFrm::ActiveBrowser() const { return frame_->ActiveBrowser(); }

CTabBar* TMainFrm::Tabs() const {
    CTabBar* tabs = area_->Tabs();
    return tabs && tabs->window() == this ? tabs : nullptr;
}

// ---- the frame's parts ------------------------------------------------------------------------

void TMainFrm::BuildBars() {
    // The commands: one action list; the menu bar and the other menus are built from it.
    actions_->BuildMenuBar(menuBar());
    actionBar_ = new QToolBar(QStringLiteral("Панель действий"), this);
    actionBar_->setObjectName(QStringLiteral("ActionToolBar"));
    addToolBar(Qt::TopToolBarArea, actionBar_);
    actionBar_->hide();
    actions_->SetToolBar(actionBar_);
    browserBar_ = new CBrowserToolBar(actions_->Action(ActionId::kCloseAllTabs), actions_->Action(ActionId::kCloseInfoTabs), this);
    insertToolBar(actionBar_, browserBar_);
    insertToolBarBreak(actionBar_);
    connect(browserBar_->BackAction(), &QAction::triggered, this, &TMainFrm::GoBack);
    connect(browserBar_->ForwardAction(), &QAction::triggered, this, &TMainFrm::GoForward);
    connect(browserBar_->StopAction(), &QAction::triggered, this, [this] { ActiveBrowser()->Stop(); });
    connect(browserBar_->RefreshAction(), &QAction::triggered, this, [this] { ActiveBrowser()->Reload(); });
}

void TMainFrm::BuildTabbedArea(CTabbedArea& area) {
    // The tab strip over the tab container; tab 0 ("Главное") is the game.
    setCentralWidget(&area);
    browsers_ = area.Container();
    CTabBar* tabs = area.Tabs();
    tabs->SetBoxes(browserBar_->AddressBox(), browserBar_->CharacterBox());
    tabs->SetContextMenu(actions_->Menus().TabMenu(), actions_->Action(ActionId::kLockTab));
    tabs->OnBrowserCreated = [this](TWBrowser& b) { calls_->Attach(b); };
    tabs->OnStatusText = [this](const QString& text) { status_->BrowserText(text); };
    tabs->OnDownloadBegin = [this] { status_->DownloadBegin(); };
    tabs->OnDownloadComplete = [this] { status_->DownloadComplete(); };
    tabs->OnGameBeforeNavigate = [this](BeforeNavigateArgs& a) { navigation_->BeforeNavigate(a); };
    tabs->OnGameDocumentComplete = [this](TWBrowser& b, FrameReport& f) { navigation_->DocumentComplete(b, f); };
    tabs->AddTab(false);
    tabs->SetCaption(0, QStringLiteral("Главное"));
    tabs->Activate(0);
    mainBrowser_ = tabs->Browser(0);
}

void TMainFrm::BuildGameBrowser() {
    // The Z-window layout: the game in a browser of the window's own; every other window goes
    // to the Z-window.
    auto* browser = new TWBrowser(&settings_, this);
    browser->setObjectName(QStringLiteral("MainBrowser"));
    setCentralWidget(browser);
    mainBrowser_ = browser;
    browsers_ = browser;
    calls_->Attach(*browser);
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

// ---- the window ------------------------------------------------------------------------------

void TMainFrm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (state_) state_->Changed(event);
}

void TMainFrm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    // A maximised state asked for before the first show is lost when the native window was
    // made earlier (the engine's views make it): the toolkit believes the window maximised,
    // while the window manager (X11) or the compositor (Wayland) maps it at its normal size.
    // Asked for again, as a change the desktop hears, once the window is on screen.
    if (settings_.open == 1) {
        QTimer::singleShot(0, this, [this] {
            if (!isVisible() || isMinimized()) return;
            const Qt::WindowStates states = windowState();
            setWindowState(states & ~Qt::WindowMaximized);
            setWindowState(states | Qt::WindowMaximized);
        });
    }
    bands_->Restore(CSettingsStore(data_.usersDocument).Section(), settings_.zwEnabled);
    startUpTimer_->start();
}

void TMainFrm::closeEvent(QCloseEvent* event) { state_->Close(event); }

}  // namespace qv
