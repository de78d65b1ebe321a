#include "mainwindow/TMainFrm.h"

#include <QAction>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <malloc.h>

#include "chat/CChatHandler.h"
#include "chat/CFlashList.h"
#include "core/CBandLayout.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/Log.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/CClientFrameScripts.h"
#include "mainwindow/CFrameChatHost.h"
#include "mainwindow/CFrameStatus.h"
#include "mainwindow/CLoginHandler.h"
#include "mainwindow/CMainBrowserCalls.h"
#include "mainwindow/CNavigationHandler.h"
#include "mainwindow/CProgramObjects.h"
#include "mainwindow/actions/ActionIds.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/actions/CMainMenus.h"
#include "mainwindow/actions/CQuickUseMenus.h"
#include "mainwindow/panels/CBandBar.h"
#include "mainwindow/panels/CStackPanel.h"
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
#include "model/ScriptText.h"
#include "pages/GameAddress.h"
#include "windows/WindowRegistry.h"

namespace qv {

namespace {

QString From1251(const std::string& s) { return QString::fromUtf8(Cp1251::ToUtf8(s).c_str()); }

}  // namespace

TMainFrm::TMainFrm(TMyRegistry& settings, TQV& data, CProgramObjects& objects)
    : settings_(settings), data_(data), objects_(objects) {
    setObjectName(QStringLiteral("TMainFrm"));
    setWindowTitle(QStringLiteral("Quovant III"));
    notices_ = std::make_unique<TreminderFrm>();
    notices_->SetAnchor(this);
    notices_->OnLeftClick = [this] {
        if (!isVisible()) RestoreApp();
    };
    SetNoticeSink(notices_.get());
    frameScripts_ = std::make_unique<CClientFrameScripts>(data_, settings_.programFolder);

    // The parts, each before the first that needs it: the page calls are attached to every
    // browser the browsing area makes.
    login_ = std::make_unique<CLoginHandler>(*this, settings_, data_);
    navigation_ = std::make_unique<CNavigationHandler>(*this, settings_, data_, *login_);
    status_ = std::make_unique<CFrameStatus>(*this, *this, settings_, data_, [this] { return mainBrowser_; });
    calls_ = std::make_unique<CMainBrowserCalls>(CMainBrowserCalls::Parts{
        *this, settings_, objects_, *login_, *status_, [this] { return ActiveBrowser(); }});
    // The layout is fixed for the run by zwEnabled as read at start.
    CTabbedArea* tabbed = nullptr;
    if (settings_.zwEnabled) {
        zw_ = new TZW(settings_, data_, [this](TWBrowser& b) { calls_->Attach(b); });
        area_ = zw_.data();
    } else {
        area_ = tabbed = new CTabbedArea(settings_, data_, this);
    }
    auto chat = [this] { return objects_.Chat(); };
    actions_ = new CMainActions(*this, *area_, *login_, chat, settings_, data_);
    chatHost_ = std::make_unique<CFrameChatHost>(*this, actions_->CharacterMenus(), *navigation_, chat);
    objects_.StartChat(*chatHost_);
    Wire();

    BuildBars();
    if (tabbed)
        BuildTabbedArea(*tabbed);
    else
        BuildGameBrowser();
    calls_->AttachMain(*mainBrowser_);
    status_->Build(actions_->Menus().ChatMenu(), actions_->Menus().TrayMenu());
    bands_ = std::make_unique<CBandBar>(*this, menuBar(), browserBar_, actionBar_);
    bands_->RebuildActionBar(actions_->Actions(), CBandLayout::ReadToolBar(TQV::Section(data_.usersDocument, "settings"),
                                                                             static_cast<int>(actions_->Actions().size())));
    RefreshStatus();
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8(settings_.progName.c_str()));

    if (settings_.open == 1) {
        resize(1024, 720);
        setWindowState(Qt::WindowMaximized);
    } else {
        setGeometry(settings_.windowX, settings_.windowY, settings_.windowWidth, settings_.windowHeight);
    }
    // The start page a second after the window is first shown.
    startUpTimer_ = new QTimer(this);
    startUpTimer_->setSingleShot(true);
    startUpTimer_->setInterval(1000);
    connect(startUpTimer_, &QTimer::timeout, this, [this] {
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
    });
}

TMainFrm::~TMainFrm() {
    if (NoticeSinkSlot() == notices_.get()) SetNoticeSink(nullptr);
    delete zw_.data();
}

void TMainFrm::Wire() {
    status_->OnRestore = [this] { RestoreApp(); };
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

TZW* TMainFrm::ZWindow() const { return zw_.data(); }
CChatHandler* TMainFrm::Chat() const { return objects_.Chat(); }
CStatusBar* TMainFrm::StatusBarPanels() const { return status_->Bar(); }
TMyTrayIcon* TMainFrm::TrayIcon() const { return status_->Tray(); }
QString TMainFrm::StatusText(int panel) const { return status_->Text(panel); }
void TMainFrm::RefreshStatus() { status_->Refresh(); }
void TMainFrm::LoginWithAccount(int index) { login_->LoginWithAccount(index); }
int TMainFrm::LoginState() const { return login_->LoginState(); }
const std::string& TMainFrm::MagTarget() const { return navigation_->MagTarget(); }

// The frame's commands work on the active tab of this window; the Z-window's tabs are its own.
TWBrowser* TMainFrm::ActiveBrowser() {
    TWBrowser* b = area_->ActiveBrowser();
    return b && b->window() == this ? b : mainBrowser_;
}

CTabBar* TMainFrm::Tabs() const {
    CTabBar* tabs = area_->Tabs();
    return tabs && tabs->window() == this ? tabs : nullptr;
}

// ---- what the parts ask of the frame ---------------------------------------------------------

void TMainFrm::RunScript(const std::string& script) { mainBrowser_->ExecScript1251(script); }

void TMainFrm::RunScriptInActiveTab(const std::string& script) {
    if (TWBrowser* b = ActiveBrowser()) b->ExecScript(From1251(script));
}

void TMainFrm::OpenAddress(const std::string& address, int mode) {
    if (mode == 8) {
        RunScript("window.open(\"" + JsEscape(address) + "\");");
        return;
    }
    const std::string city = settings_.cityName.empty() ? std::string("www") : settings_.cityName;
    mainBrowser_->Navigate(From1251(GameAddress::CityAddress(address, city, Hosts().Domain1())),
                           From1251(settings_.mainFrameName));
}

void TMainFrm::PostToGame(const std::string& address, const std::string& targetFrame, const std::string& referrer,
                          const std::string& body) {
    const std::string city = settings_.cityName.empty() ? std::string("www") : settings_.cityName;
    mainBrowser_->NavigatePost(From1251(GameAddress::CityAddress(address, city, Hosts().Domain1())),
                               From1251(targetFrame), QByteArray::fromStdString(body), From1251(referrer));
}

void TMainFrm::AddToPrivate(const std::string& name) { RunScript("top.AddToPrivate('" + JsEscape(name) + "',true);"); }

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
    // The display checks, the login action and menu, then the lists of the start page when shown.
    actions_->SettingsChanged();
    login_->StartPageLists();
    RefreshStatus();
}

void TMainFrm::SetZoom(int percent) {
    settings_.zoom = percent;
    ActiveBrowser()->SetZoom(percent);
    actions_->ShowZoom(percent);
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
    auto* browser = new TWBrowser(this);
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

// ---- the window -------------------------------------------------------------------------------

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
        LogSwallowed(LogCategory::Frame, "saving the tool-bar layout");
    }
    try {
        objects_.FlashRules()->Save(TQV::Section(data_.usersDocument, "flashlist"));
    } catch (...) {
        // A failing list must not stop the close.
        LogSwallowed(LogCategory::Frame, "saving the alert rules");
    }
    notices_->hide();
}

}  // namespace qv
