#include "mainwindow/TMainFrm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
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
#include "core/Log.h"
#include "core/MessageBoxes.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/panels/TreminderFrm.h"
#include "mainwindow/CLoginHandler.h"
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
#include "mainwindow/tabs/CTabBar.h"
#include "mainwindow/tabs/CTabContainer.h"
#include "mainwindow/tabs/CTabHandlers.h"
#include "mainwindow/tabs/CTabRules.h"
#include "mainwindow/zwindow/TZW.h"
#include "core/CBandLayout.h"
#include "mainwindow/actions/CQuickUseMenus.h"
#include "windows/CLoadAnimation.h"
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

TMainFrm::TMainFrm(TMyRegistry& settings, TQV& data) : settings_(settings), data_(data) {
    setObjectName(QStringLiteral("TMainFrm"));
    statusTexts.fill("Quovant III ");
    setWindowTitle(QString::fromLatin1(kTitle));

    notices_ = std::make_unique<TreminderFrm>();
    notices_->SetAnchor(this);
    notices_->OnLeftClick = [this] {
        if (!isVisible()) RestoreApp();
    };
    SetNoticeSink(notices_.get());

    // Chat handling.
    flashRules_ = std::make_unique<CFlashList>();
    flashRules_->Load(TQV::Section(data_.usersDocument, "flashlist"));
    // The writer always exists: the setting is read for each line, so turning it on in the
    // settings dialog takes effect at once.
    chatLog_ = std::make_unique<CChatLog>(settings_.programFolder + "chatlog");
    chat_ = std::make_unique<CChatHandler>(settings_, *this, *flashRules_, data_.usersDocument.root, chatLog_.get());

    // The online list: rebuilt from every chat page that passes the rewriters.
    // The program's one list, which the page handler fills (installed with the handler).
    online_ = ProgramOnlineUsers();
    diary_ = std::make_unique<CBattleDiary>();
    diary_->Open(settings_.programFolder);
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

TWBrowser* TMainFrm::ActiveBrowser() const {
    TWBrowser* b = tabBar_ ? tabBar_->ActiveBrowser() : nullptr;
    return b ? b : mainBrowser_;
}

void TMainFrm::AttachHandlers(TWBrowser& browser) {
    browser.External().SetHost(this);
    CExternalDispatch& ext = browser.External();
    auto text = [](const ExtCall& c, size_t i) { return i < c.args.size() ? c.args[i].text : std::string(); };
    auto number = [](const ExtCall& c, size_t i) -> double {
        if (i >= c.args.size()) return 0;
        return c.args[i].type == ExtValue::Type::Double ? c.args[i].number : c.args[i].integer;
    };
    ext.SetHandler("GetQVIndexContent", [this](ExtCall&) { login_->StartPageContent(); });
    ext.SetHandler("MakeLogin", [this](ExtCall& c) { LoginWithAccount(c.args[0].integer); });
    ext.SetHandler("BkLoadComplete", [this, text](ExtCall& c) { login_->CharacterEntered(text(c, 0)); });
    ext.SetHandler("ChatParse", [this](ExtCall& c) { c.text = chat_->ChatParse(c.text); });
    ext.SetHandler("SendChatMessage", [this, text](ExtCall& c) { chat_->SendChatMessage(text(c, 0)); });
    ext.SetHandler("AddEvent", [this, text](ExtCall& c) { chat_->AddEvent(text(c, 0), c.args[1].integer); });
    ext.SetHandler("AddToContact", [this, text](ExtCall& c) { chat_->AddToContact(text(c, 0)); });
    ext.SetHandler("AddToIgnore", [this, text](ExtCall& c) { chat_->AddToIgnore(text(c, 0)); });
    ext.SetHandler("OnPrivate", [this, text](ExtCall& c) { AddToPrivate(text(c, 0)); });
    ext.SetHandler("QVGetActiveContent", [this](ExtCall& c) { c.text = chat_->QVGetActiveContent(); });
    ext.SetHandler("QVFindRunes", [this](ExtCall&) { chat_->FindRunes(online_->NamesList()); });
    ext.SetHandler("AddToChatBuffer", [text](ExtCall& c) {
        // The sent-messages window keeps the text (it is created hidden when needed).
        if (text(c, 0).empty()) return;
        WindowArgs args{{"text", text(c, 0)}};
        Windows().Open("TBufFrm", args);
    });
    ext.SetHandler("ShowMenuEx", [this](ExtCall& c) {
        const ExtValue& e = c.args[0];
        ChatMenuEvent event;
        event.tagName = e.Field("tagName");
        event.innerHtml = e.Field("innerHTML");
        event.chatText = e.Field("chat");
        event.screenX = std::atoi(e.Field("screenX").c_str());
        event.screenY = std::atoi(e.Field("screenY").c_str());
        chat_->ShowMenuEx(event);
    });
    ext.SetHandler("ChangeMainLocation", [this, text](ExtCall& c) { OpenAddress(text(c, 0), 0); });
    ext.SetHandler("UpdateOnline", [this, text](ExtCall& c) {
        if (text(c, 0).empty()) return;
        settings_.locationText = text(c, 0);
        RefreshStatus();
    });
    ext.SetHandler("UpdateSd4", [this, text](ExtCall& c) {
        const std::string v = text(c, 0);
        if (!v.empty() && v != settings_.sd4) settings_.sd4 = v;
    });
    ext.SetHandler("UpdateHP", [this, number](ExtCall& c) {
        const double hp = number(c, 0), maxHp = number(c, 1);
        settings_.hp = static_cast<int>(std::lround(hp));
        settings_.hpMax = static_cast<int>(std::lround(maxHp));
        settings_.hpShown = std::min(hp, maxHp);
        settings_.hpArg3 = static_cast<int>(std::lround(number(c, 2)));
        settings_.hpArg4 = static_cast<int>(std::lround(number(c, 3)));
        UpdateCharacterStatus();
    });
    ext.SetHandler("UpdateMana", [this, number](ExtCall& c) {
        settings_.mana = static_cast<int>(std::lround(number(c, 0)));
        settings_.manaShown = number(c, 0);
        settings_.manaArg3 = static_cast<int>(std::lround(number(c, 2)));
        settings_.manaArg4 = static_cast<int>(std::lround(number(c, 3)));
        UpdateCharacterStatus();
    });
    ext.SetHandler("GetShortInfo", [this, text](ExtCall& c) { GetShortInfo(text(c, 0), text(c, 1)); });
    ext.SetHandler("UpdateBattle", [this, text](ExtCall& c) {
        std::vector<std::string> t;
        for (size_t i = 0; i < 6; ++i) t.push_back(text(c, i));
        UpdateBattle(std::move(t));
    });
    ext.SetHandler("SetAutoAttacks", [this](ExtCall& c) { SetAutoAttacks(c.args[0].integer, c.args[1].integer); });
    CPluginBridge::Attach(ext, settings_);
    AttachBattleAnalyzerCalls(ext);
}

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

TWBrowser* TMainFrm::OpenInNewWindow(const QString& address) {
    if (zw_) {
        ShowZWindow();
        if (address.isEmpty()) return zw_->TakeNewWindow();
        return zw_->OpenAddress(address);
    }
    const int index = tabBar_->AddTab(true);
    if (settings_.TabActivate == 1) tabBar_->Activate(index);
    TWBrowser* browser = tabBar_->Browser(index);
    if (!address.isEmpty()) browser->Navigate(address);
    return browser;
}

// ---- chat host --------------------------------------------------------------------------

void TMainFrm::AddTo(const std::string& name) { RunScript("top.AddTo('" + JsEscape(name) + "');"); }
void TMainFrm::AddToPrivate(const std::string& name) { RunScript("top.AddToPrivate('" + JsEscape(name) + "',true);"); }
void TMainFrm::RunScriptInActiveTab(const std::string& script) {
    if (TWBrowser* b = ActiveBrowser()) b->ExecScript(From1251(script));
}

void TMainFrm::AppendToChatLine(const std::string& text) {
    RunScript("try{var f=top.frames['bottom'].document.F1;f.text.value+='" + JsEscape(text) +
              "';f.text.focus();}catch(e){}");
}

void TMainFrm::AddEvent(const std::string& text) {
    if (chat_) chat_->AddEvent(text, 0);
}

void TMainFrm::ShowNotice(const std::string& utf8Text) { notices_->ShowNotice(utf8Text); }

void TMainFrm::AddStackPanel(QWidget* panel, const QString& caption) {
    // The stack panel stands at the right of the browsers, made with its first panel.
    if (!stackPanel_) stackPanel_ = CStackPanel::PlaceBeside(tabContainer_ ? *tabContainer_ : *centralWidget());
    stackPanel_->AddPanel(panel, caption);
}

void TMainFrm::SetStatusText(int panel, const QString& text) {
    if (panel < 0 || panel >= static_cast<int>(statusTexts.size())) return;
    statusTexts[static_cast<size_t>(panel)] = Cp1251::FromUtf8(text.toUtf8().toStdString());
    RefreshStatus();
}

void TMainFrm::SettingsChanged() {
    if (zw_) zw_->ApplySettings();
    ApplyProgramName();
    ApplyProgramIcon();
    ApplyDisplayChecks();
    // The login action and menu, then the lists of the start page when it is shown.
    if (actions_) actions_->SettingsChanged();
    StartPageLists();
    RefreshStatus();
}

void TMainFrm::ApplyProgramIcon() {
    // The icon chosen in the settings (0 ... 5) replaces the installed one for the windows and
    // the notification area; -1 keeps the installed one.
    if (installedIcon_.isNull()) installedIcon_ = QApplication::windowIcon();
    QIcon icon = installedIcon_;
    if (settings_.programicon >= 0) {
        const QPixmap chosen = CImageListIcons::Pixmap(data_, "IconList", settings_.programicon);
        if (!chosen.isNull()) icon = QIcon(chosen);
    }
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
    if (trayIcon_) trayIcon_->SetIcon(icon.isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : icon);
}

void TMainFrm::ApplyProgramName() {
    const QString name = U(settings_.progName);
    QGuiApplication::setApplicationDisplayName(name);
    trayIcon_->SetHint(name);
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

void TMainFrm::CopyToClipboard(const std::string& utf8Text) { QApplication::clipboard()->setText(U(utf8Text)); }
void TMainFrm::ShowBattleAnalyzer(const std::string& name) { actions_->CharacterMenus().ShowBattleAnalyzer(name); }
void TMainFrm::StartTradeLookup(const std::string& name) { actions_->CharacterMenus().StartTradeLookup(name); }
std::string TMainFrm::PostSync(const std::string& url, const std::string& body) {
    // url is "http://host[:port]/path".
    const std::string rest = url.compare(0, 7, "http://") == 0 ? url.substr(7) : url;
    const size_t slash = rest.find('/');
    const std::string host = rest.substr(0, slash);
    const std::string path = slash == std::string::npos ? std::string("/") : rest.substr(slash);
    return HttpHelpers::HttpPost(host, path, body, "");
}
void TMainFrm::PlaySound(const std::string& file) { CSoundPlayer::Shared().Play(file); }

void TMainFrm::PopupCharacterMenu(const CharacterMenu& menu, int screenX, int screenY) {
    actions_->CharacterMenus().Build(menu, *chat_, this)->popup(QPoint(screenX, screenY));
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
void TMainFrm::SetTransferTarget(const std::string& name) { navigation_->SetTransferTarget(name); }
const std::string& TMainFrm::MagTarget() const { return navigation_->MagTarget(); }

// ---- status -------------------------------------------------------------------------------

void TMainFrm::RefreshStatus() {
    statusBar_->SetPanelText(1, From1251(statusTexts[0]));
    statusBar_->SetPanelText(3, From1251(settings_.locationText));
    statusBar_->SetLoggedIn(static_cast<bool>(data_.currentUser));
}

void TMainFrm::UpdateCharacterStatus() {
    const long hp = std::lround(settings_.hpShown), mana = std::lround(settings_.manaShown);
    statusBar_->SetPanelText(5, QStringLiteral("H: %1/M: %2").arg(hp).arg(mana));
    trayIcon_->SetHint(QStringLiteral("Quovant III\r\nHP: %1/Mana: %2").arg(hp).arg(mana));
}

QString TMainFrm::StatusText(int panel) const { return statusBar_->PanelText(panel); }

void TMainFrm::SetAutoAttacks(int attacks, int blocks) {
    int t[10];
    settings_.BuildThresholds(t);
    int z[5];
    for (int& v : z) v = settings_.PickAttackZone(t);
    if (settings_.guarant == 1) {
        static const int kNext[5] = {2, 3, 4, 0, 2};
        z[1] = kNext[z[0]];
    }
    std::string script;
    for (int i = 0; i < attacks && i < 5; ++i)
        script += "top.Battle.oBattle.arrAttack[" + std::to_string(i) + "]=" + std::to_string(z[i]) + ";";
    for (int j = 0; j < blocks && j < 5; ++j)
        script += "top.Battle.oBattle.arrDefend[" + std::to_string(j) + "]=" + std::to_string(settings_.PickBlockZone(t)) + ";";
    RunScript(script);
}

// ---- external host ------------------------------------------------------------------------

int TMainFrm::OnlineCount() { return static_cast<int>(online_->Count()); }

bool TMainFrm::OnlineEntry(int index, OnlineEntryValues& out) {
    if (index < 0) return false;
    const auto e = online_->Entry(static_cast<size_t>(index));
    if (!e) return false;
    out.login = e->Login;
    out.id = static_cast<int>(e->Id);
    out.align = e->Align;
    out.klan = e->Klan;
    out.level = e->Level;
    out.sleep = e->Sleep;
    out.travma = e->Travma;
    out.city = e->City;
    out.att = e->Att;
    return true;
}

// getDSCharInfo answers the passport form, getCharInfo the raw short info (a synchronous
// fetch; the user interface keeps running while it waits).
std::string TMainFrm::CharInfo(const std::string& name, int form) { return CBKUser::LoadInfoText(name, form == 1); }

void TMainFrm::GetShortInfo(const std::string& login, const std::string& function) {
    // The page names a function of its top window to call when the info is there; only a
    // plain name is accepted, so the page cannot hand over script.
    for (char ch : function)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$' || ch == '.')) return;
    QPointer<TMainFrm> self(this);
    CBKUser::FetchShortInfo(login, [self, function](const std::string& text) {
        if (!self || text.empty()) return;
        CBKUser user;
        user.ParseInfo(text);
        ShortInfoValues v;
        v.login = user.Login;
        v.clan = user.Klan;
        v.align = user.Align;
        v.sex = user.Sex;
        v.sign = user.Zodiac;
        v.image = user.Image;
        v.level = user.Level;
        v.strength = user.Str;
        v.dexterity = user.Dex;
        v.intuition = user.Inst;
        v.endurance = user.Power;
        v.intellect = user.Intel;
        v.wisdom = user.Wis;
        CExternalDispatch::ShortInfoObject().Fill(v);
        CExternalDispatch::SetShortInfoReady(true);
        if (!function.empty()) self->RunScript("top." + function + "();");
    });
}

void TMainFrm::UpdateBattle(std::vector<std::string> t) {
    if (!t[3].empty()) {
        char* end = nullptr;
        const double lost = std::strtod(t[3].c_str(), &end);
        const long value = (end && end != t[3].c_str()) ? static_cast<long>(lost) : 0;
        t[3] = std::to_string(std::lround(settings_.hpShown) - value);
    }
    // On the disk when this returns: the diary's journal takes the change.
    diary_->Record(t[0], t[1], t[2], t[3], t[4], t[5]);
    if (t[1].empty() || t[5] != "-") RunScript("top.QV.PetInformer.Update();");
}
std::string TMainFrm::CityLogSnippet() { return TransferUtils::CityButtons(); }

void TMainFrm::QueueMults(const std::vector<std::string>& names) {
    if (TWBrowser* browser = ActiveBrowser()) COtherNicknames::Start(*browser, names, CQtMainThreadPoster::Instance());
}

// ---- lifecycle ----------------------------------------------------------------------------

void TMainFrm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        // A minimised program gives its unused heap back.
        malloc_trim(0);
        if (settings_.showtry != 0) trayIcon_->SetVisible(true);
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

    statusBar_ = new CStatusBar(data_, this);
    setStatusBar(statusBar_);
    const char* hints[] = {"Буфер отправленных сообщений", "Копировать текст строки чата", "Вставить текст в строку чата",
                           "Время действия эффектов"};
    for (int i = 1; i <= 4; ++i) statusBar_->SetButtonHint(i, QString::fromUtf8(hints[i - 1]));
    statusBar_->SetChatMenu(actions_->ChatMenu());
    statusBar_->OnButton = [this](int button) { StatusButton(button); };
    // The download animation: over panels 0 and 1, while a page loads.
    progress_ = new CLoadAnimation(statusBar_);
    progress_->setAccessibleName(QStringLiteral("Загрузка"));
    progress_->setFixedSize(100, 16);
    progress_->hide();

    trayIcon_ = new TMyTrayIcon(this);
    ApplyProgramIcon();
    trayIcon_->SetHint(QString::fromLatin1(kTitle));
    trayIcon_->SetMenuCode(6);
    trayIcon_->SetMenu(actions_->TrayMenu());
    trayIcon_->OnRestore = [this] { RestoreApp(); };

    bands_ = std::make_unique<CBandBar>(*this, menuBar(), browserBar_, actionBar_);
    bands_->RebuildActionBar(actions_->Actions(), CBandLayout::ReadToolBar(TQV::Section(data_.usersDocument, "settings"),
                                                                             static_cast<int>(actions_->Actions().size())));
}

void TMainFrm::BuildTabbedArea() {
    // The tab strip over the tab container; tab 0 ("Главное") is the game.
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tabContainer_ = new CTabContainer(area);
    tabBar_ = new CTabBar(settings_, data_, *tabContainer_, area);
    column->addWidget(tabBar_);
    column->addWidget(tabContainer_, 1);
    setCentralWidget(area);

    tabBar_->SetBoxes(browserBar_->AddressBox(), browserBar_->CharacterBox());
    tabBar_->SetContextMenu(actions_->TabMenu(), actions_->Action(QStringLiteral("Action16")));
    tabBar_->OnBrowserCreated = [this](TWBrowser& b) { AttachHandlers(b); };
    tabBar_->OnStatusText = [this](const QString& text) { BrowserStatusText(text); };
    tabBar_->OnDownloadBegin = [this] { DownloadBegin(); };
    tabBar_->OnDownloadComplete = [this] { DownloadComplete(); };
    tabBar_->OnGameBeforeNavigate = [this](BeforeNavigateArgs& a) { navigation_->BeforeNavigate(a); };
    tabBar_->OnGameDocumentComplete = [this](TWBrowser& b, FrameReport& f) { navigation_->DocumentComplete(b, f); };
    tabBar_->AddTab(false);
    tabBar_->SetCaption(0, QStringLiteral("Главное"));
    tabBar_->Activate(0);
    mainBrowser_ = tabBar_->Browser(0);
}

void TMainFrm::BuildZWindowArea() {
    // The game in a browser of the window's own; every other window goes to the Z-window.
    zw_ = new TZW(settings_, data_, [this](TWBrowser& b) { AttachHandlers(b); });
    auto* browser = new TWBrowser(this);
    browser->setObjectName(QStringLiteral("MainBrowser"));
    setCentralWidget(browser);
    mainBrowser_ = browser;
    AttachHandlers(*browser);
    CTabHandlers::AttachExternal(*browser, settings_, data_);
    browser->OnStatusTextChange = [this](const QString& text) { BrowserStatusText(text); };
    browser->OnDownloadBegin = [this] { DownloadBegin(); };
    browser->OnDownloadComplete = [this] { DownloadComplete(); };
    browser->OnNewWindow = [this]() -> TWBrowser* {
        ShowZWindow();
        return zw_->TakeNewWindow();
    };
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

void TMainFrm::ShowZWindow() {
    if (!zw_) return;
    if (zw_->isMinimized()) zw_->showNormal();
    zw_->show();
    zw_->raise();
    zw_->activateWindow();
}

void TMainFrm::BrowserStatusText(const QString& text) {
    statusTexts[0] = text.isEmpty() ? std::string(kTitle) : Cp1251::FromUtf8(text.toUtf8().toStdString());
    RefreshStatus();
}

void TMainFrm::DownloadBegin() {
    // The download animation: over panels 0 and 1, while a page loads.
    progress_->move(statusBar_->PanelRect(0).width() + statusBar_->PanelRect(1).width() - 222 + 100, 3);
    progress_->show();
}

void TMainFrm::DownloadComplete() { progress_->hide(); }

void TMainFrm::StatusButton(int button) {
    switch (button) {
    case 1:
        Windows().Open("TBufFrm");
        break;
    case 2: {
        QPointer<TMainFrm> self(this);
        mainBrowser_->EvalScript(
            QStringLiteral("(function(){try{return top.frames['bottom'].document.F1.text.value;}catch(e){return '';}})()"),
            [self](const QVariant& v) {
                if (self) self->chatLineCopy_ = Cp1251::FromUtf8(v.toString().toUtf8().toStdString());
            });
        break;
    }
    case 3:
        if (!chatLineCopy_.empty()) AppendToChatLine(chatLineCopy_);
        break;
    case 4:
        if (data_.currentUser)
            RunScript("top.QV.Notify.Show()");
        else
            ShowWarning("Необходимо войти в БК!");
        break;
    default:
        break;
    }
}

// ---- commands ---------------------------------------------------------------------------

// In the Z-window layout the tabs are the Z-window's.
void TMainFrm::NewTab() {
    if (tabBar_) tabBar_->NewEmptyTab();
    else OpenInNewWindow(QStringLiteral("about:blank"));
}
void TMainFrm::LockActiveTab() {
    if (tabBar_) tabBar_->ToggleLock();
}
void TMainFrm::CloseActiveTab() {
    if (tabBar_) tabBar_->CloseActive();
    else zw_->CloseActiveTab();
}
void TMainFrm::CloseInfoTabs() {
    if (tabBar_) tabBar_->CloseInfoTabs();
    else zw_->CloseInfoTabs();
}
void TMainFrm::CloseAllTabs() {
    if (tabBar_) tabBar_->CloseAll();
    else zw_->CloseAllTabs();
}
void TMainFrm::GoBack() { ActiveBrowser()->Back(); }
void TMainFrm::GoForward() { ActiveBrowser()->Forward(); }
void TMainFrm::StopLoading() { ActiveBrowser()->Stop(); }
void TMainFrm::ReloadActive() { ActiveBrowser()->Reload(); }

void TMainFrm::SetZoom(int percent) {
    settings_.zoom = percent;
    ActiveBrowser()->SetZoom(percent);
    if (actions_) actions_->ShowZoom(percent);
}

void TMainFrm::ShowLinksPanel() {
    // Links come from the program's own list: the desktop has no favourites folder to read.
    if (!linksPanel_) linksPanel_ = NewSidePanel(QStringLiteral("Избранное"));
    linksPanel_->FillLinks(TQV::Section(data_.usersDocument, "links"));
    linksPanel_->ShowAt(tabBar_ ? tabBar_->height() : 0, tabContainer_ ? tabContainer_->height() : centralWidget()->height());
}

void TMainFrm::ShowForumsPanel() {
    if (!forumsPanel_) forumsPanel_ = NewSidePanel(QStringLiteral("Форумы БК"));
    forumsPanel_->FillForums(TQV::Section(data_.commonDocument, "forums"), Hosts().forumHost);
    forumsPanel_->ShowAt(tabBar_ ? tabBar_->height() : 0, tabContainer_ ? tabContainer_->height() : centralWidget()->height());
}

TPanelEx* TMainFrm::NewSidePanel(const QString& caption) {
    auto* panel = new TPanelEx(caption, centralWidget());
    panel->OnOpen = [this, panel](const QString& address) {
        panel->hide();
        if (tabBar_) tabBar_->Navigate(address);
        else OpenInNewWindow(address);
    };
    return panel;
}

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
    trayIcon_->SetVisible(false);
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
        if (settings_.showtry != 0) trayIcon_->SetVisible(true);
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
    trayIcon_->SetVisible(false);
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
        if (tabBar_) tabBar_->SaveLists();
    } catch (...) {
        // A failing save of the layout must not stop the close.
        LogSwallowed(LogCategory::Frame, "saving the tool-bar layout");
    }
    try {
        flashRules_->Save(TQV::Section(data_.usersDocument, "flashlist"));
    } catch (...) {
        // A failing list must not stop the close.
        LogSwallowed(LogCategory::Frame, "saving the alert rules");
    }
    notices_->hide();
}

}  // namespace qv
