/*
 * Builds the Z-window, a separate main window around its own CTabbedArea. It has menus, a
 * navigation toolbar with the character box, a second toolbar row with the address box and the
 * new-tab toggle, and a status label. The tab bar's callbacks keep the address box and the status
 * text current. CZWRules makes the choices that depend on the zw settings: transparency, where an
 * address opens and how the toggle looks. The constructor builds the area before the menus and
 * bars, which act on its tab bar, and ends by adding and activating a first tab on a blank page.
 */
#include "mainwindow/zwindow/TZW.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "browser/TWBrowser.h"
#include "core/CHistoryStore.h"
#include "core/CLocalizer.h"
#include "core/Cp1251.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/tabs/CHistoryBox.h"
#include "mainwindow/tabs/CTabBar.h"
#include "mainwindow/tabs/CTabbedArea.h"
#include "mainwindow/tabs/CTabRules.h"
#include "mainwindow/zwindow/CZWRules.h"
#include "model/CNickStore.h"
#include "windows/WindowRegistry.h"

namespace qv {

namespace {

// Game and rule texts are UTF-8 std::string; U turns them into QString.
QString U(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }
QString Lang(int number) { return U(LangText(number)); }

// An icon button's hint is also what a screen reader says.
void Hint(QAction* action, const QString& hint) {
    action->setToolTip(hint);
    action->setStatusTip(hint);
}

}  // namespace

TZW::TZW(TMyRegistry& settings, TQV& data, std::function<void(TWBrowser&)> browserCreated, QWidget* parent)
    : QMainWindow(parent), settings_(settings), data_(data) {
    setObjectName(QStringLiteral("TZW"));
    // Closing it never ends the program, also while the main window waits in the tray.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(Lang(471));
    resize(800, 600);

    area_ = new CTabbedArea(settings_, data_, this);
    tabBar_ = area_->Tabs();
    setCentralWidget(area_);
    // A side panel's address opens as the address bar's does.
    area_->OnPanelOpen = [this](const QString& address) {
        if (!address.isEmpty()) OpenAddress(address);
    };

    BuildMenus();
    BuildToolBar();
    BuildAddressBar();
    ApplySettings();
    // zwTop is read only here; ApplySettings changes transparency alone.
    if (settings_.zwTop == 1) setWindowFlag(Qt::WindowStaysOnTopHint, true);

    // The tab context menu exists only after BuildMenus, so this call must follow it.
    tabBar_->SetContextMenu(tabMenu_, nullptr);
    // The address box shows where the active tab is.
    tabBar_->OnBrowserCreated = [this, browserCreated = std::move(browserCreated)](TWBrowser& browser) {
        if (browserCreated) browserCreated(browser);
        TWBrowser* b = &browser;
        // Every browser reports its own address changes, but only the active one's reach the
        // address box, so a background tab's loading leaves the shown address alone.
        connect(b, &TWBrowser::AddressChanged, this, [this, b] {
            if (b == ActiveBrowser()) ShowActiveAddress();
        });
    };
    // Switching tabs shows the newly active tab's address.
    tabBar_->OnActivated = [this](int) { ShowActiveAddress(); };
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("ZWStatusText"));
    statusBar()->addWidget(status_, 1);
    status_->setText(QStringLiteral("Quovant III"));
    tabBar_->OnStatusText = [this](const QString& text) {
        // The text goes to CZWRules as UTF-8 and comes back as QString. An empty text shows the
        // program name, as the label does at start.
        status_->setText(U(CZWRules::StatusText(text.toUtf8().toStdString(), LangText(475))));
    };
    // The hooks above are set before the first tab is added. That tab, index 0, is named, brought
    // to the front and given a blank page.
    tabBar_->AddTab(false);
    tabBar_->SetCaption(0, QStringLiteral("Главное"));
    tabBar_->Activate(0);
    tabBar_->Browser(0)->Navigate(QStringLiteral("about:blank"));
}

TZW::~TZW() = default;

void TZW::BuildMenus() {
    // These three actions are shared by the Окна menu and the tab context menu, so one Ctrl+W
    // shortcut and one handler serve both.
    closeActive_ = new QAction(QStringLiteral("Закрыть активное окно"), this);
    closeActive_->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    closeInfo_ = new QAction(QStringLiteral("Закрыть окна с информацией о персонажах"), this);
    closeAll_ = new QAction(QStringLiteral("&Закрыть все"), this);
    connect(closeActive_, &QAction::triggered, this, &TZW::CloseActiveTab);
    connect(closeInfo_, &QAction::triggered, this, &TZW::CloseInfoTabs);
    connect(closeAll_, &QAction::triggered, this, &TZW::CloseAllTabs);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    file->addAction(QStringLiteral("&Сохранить"));  // has no effect
    QMenu* favourites = menuBar()->addMenu(QStringLiteral("&Избранное"));
    // The menu calls TZW::ShowLinksPanel, which brings the window to the front before showing the
    // panel.
    connect(favourites->addAction(QStringLiteral("Панель закладок")), &QAction::triggered, this, &TZW::ShowLinksPanel);
    favourites->addSeparator();
    connect(favourites->addAction(QStringLiteral("Добавить")), &QAction::triggered, this, &TZW::AddFavourite);
    connect(favourites->addAction(QStringLiteral("Редактировать")), &QAction::triggered, this, &TZW::EditFavourites);
    QMenu* forums = menuBar()->addMenu(QStringLiteral("&Форумы"));
    connect(forums->addAction(QStringLiteral("Список форумов БК")), &QAction::triggered, this, &TZW::ShowForumsPanel);
    forums->addSeparator();
    QMenu* windows = menuBar()->addMenu(QStringLiteral("&Окна"));
    windows->addAction(closeActive_);
    windows->addAction(closeInfo_);
    windows->addSeparator();
    windows->addAction(closeAll_);

    tabMenu_ = new QMenu(this);
    tabMenu_->setObjectName(QStringLiteral("ZWTabMenu"));
    tabMenu_->addAction(closeActive_);
    tabMenu_->addAction(closeInfo_);
    tabMenu_->addSeparator();
    tabMenu_->addAction(closeAll_);
}

void TZW::BuildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("Панель браузера"));
    toolBar_->setObjectName(QStringLiteral("ZWToolBar"));
    QStyle* s = style();
    struct Nav {
        QStyle::StandardPixmap icon;
        const char* hint;
        std::function<void(TWBrowser&)> run;
    };
    // Each entry pairs a standard icon and hint with what it does to the active browser.
    const Nav navs[] = {
        {QStyle::SP_ArrowBack, "Назад", [](TWBrowser& b) { b.Back(); }},
        {QStyle::SP_ArrowForward, "Вперёд", [](TWBrowser& b) { b.Forward(); }},
        {QStyle::SP_BrowserStop, "Остановить загрузку", [](TWBrowser& b) { b.Stop(); }},
        {QStyle::SP_BrowserReload, "Обновить страницу", [](TWBrowser& b) { b.Reload(); }},
    };
    for (const Nav& n : navs) {
        QAction* a = toolBar_->addAction(s->standardIcon(n.icon), QString::fromUtf8(n.hint));
        Hint(a, QString::fromUtf8(n.hint));
        // run is copied into the slot because navs is local and ends with this function.
        auto run = n.run;
        connect(a, &QAction::triggered, this, [this, run] {
            // With no active browser the button does nothing.
            if (TWBrowser* b = ActiveBrowser()) run(*b);
        });
    }
    toolBar_->addSeparator();
    QAction* all = toolBar_->addAction(QStringLiteral("&Закрыть все"));
    Hint(all, QStringLiteral("Закрыть все открытые окна"));
    connect(all, &QAction::triggered, this, &TZW::CloseAllTabs);
    QAction* info = toolBar_->addAction(s->standardIcon(QStyle::SP_DialogDiscardButton),
                                        QStringLiteral("Закрыть все окна с информацией о персонажах"));
    Hint(info, info->text());
    connect(info, &QAction::triggered, this, &TZW::CloseInfoTabs);
    // The close-all button shows text rather than an icon.
    if (auto* b = qobject_cast<QToolButton*>(toolBar_->widgetForAction(all))) b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar_->addSeparator();
    auto* label = new QLabel(Lang(473) + QLatin1Char(' '), toolBar_);
    toolBar_->addWidget(label);
    character_ = new QComboBox(toolBar_);
    character_->setObjectName(QStringLiteral("ZWCharacterBox"));
    character_->setEditable(true);
    // NoInsert stops the combo from adding entries on Enter by itself; EnterCharacter keeps the
    // items in step with characters_.
    character_->setInsertPolicy(QComboBox::NoInsert);
    character_->setMinimumContentsLength(14);
    character_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    character_->setAccessibleName(Lang(473));
    // The buddy ties the label to the box.
    label->setBuddy(character_);
    toolBar_->addWidget(character_);
    connect(character_->lineEdit(), &QLineEdit::returnPressed, this, &TZW::EnterCharacter);
}

void TZW::BuildAddressBar() {
    // The break puts the address bar on its own row under the first toolbar.
    addToolBarBreak();
    addressBar_ = addToolBar(Lang(472));
    addressBar_->setObjectName(QStringLiteral("ZWAddressBar"));
    auto* label = new QLabel(QStringLiteral(" ") + Lang(472) + QStringLiteral(": "), addressBar_);
    addressBar_->addWidget(label);
    address_ = new CHistoryBox(QStringLiteral("Адресная строка браузера"), addressBar_);
    address_->setObjectName(QStringLiteral("ZWAddressBox"));
    address_->setToolTip(QStringLiteral("Адресная строка браузера"));
    address_->setMaxVisibleItems(16);
    address_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The box starts with the stored address history.
    address_->Load(CHistoryStore(data_.usersDocument, CHistoryStore::List::Addresses));
    label->setBuddy(address_);
    addressBar_->addWidget(address_);
    // Enter in the box and the go button both run Go.
    connect(address_, &CHistoryBox::Entered, this, [this](const QString&) { Go(); });
    QStyle* s = style();
    QAction* go = addressBar_->addAction(s->standardIcon(QStyle::SP_ArrowRight), QStringLiteral("Перейти"));
    Hint(go, QStringLiteral("Перейти"));
    connect(go, &QAction::triggered, this, &TZW::Go);
    newWindow_ = addressBar_->addAction(s->standardIcon(QStyle::SP_FileDialogNewFolder), Lang(477));
    newWindow_->setObjectName(QStringLiteral("ZWNewWindow"));
    newWindow_->setCheckable(true);
    connect(newWindow_, &QAction::triggered, this, &TZW::ToggleNewWindow);
    // Sets the toggle's first checked state and text from zwNew.
    ShowToggle();
    addressBar_->addSeparator();
    QAction* edit = addressBar_->addAction(s->standardIcon(QStyle::SP_FileDialogDetailedView),
                                           QStringLiteral("Редактировать избранное"));
    Hint(edit, edit->text());
    connect(edit, &QAction::triggered, this, &TZW::EditFavourites);
    QAction* close = addressBar_->addAction(s->standardIcon(QStyle::SP_TitleBarCloseButton),
                                            QStringLiteral("Закрыть активное окно"));
    Hint(close, close->text());
    connect(close, &QAction::triggered, this, &TZW::CloseActiveTab);
}

// ---- operations ---------------------------------------------------------------------------

void TZW::ApplySettings() {
    // alpha_ keeps the 0 to 255 value, and the window takes it as a fraction. For example, zwAlpha
    // 50 gives 127 and an opacity of 127 / 255, about 0.5.
    alpha_ = CZWRules::Alpha(settings_.zwAlpha);
    setWindowOpacity(alpha_ / 255.0);
}

TWBrowser* TZW::OpenAddress(const QString& address) {
    // When zwNew is not 1 and there is no active tab, nothing navigates and null is returned.
    TWBrowser* b = CZWRules::OpensInNewTab(settings_.zwNew) ? TakeNewWindow() : ActiveBrowser();
    if (b) b->Navigate(address);
    return b;
}

TWBrowser* TZW::TakeNewWindow() {
    // As the main window's tabs do: the new tab comes to the front when TabActivate is 1.
    return area_->OpenInNewWindow(QString());
}

TWBrowser* TZW::OpenInNewWindow(const QString& address) {
    ShowWindow();
    // An empty address always gives a fresh tab; any other address follows zwNew through
    // OpenAddress.
    return address.isEmpty() ? TakeNewWindow() : OpenAddress(address);
}

// about:blank is not empty, so it goes through OpenAddress and where it opens follows zwNew.
void TZW::NewTab() { OpenInNewWindow(QStringLiteral("about:blank")); }

void TZW::ShowWindow() {
    // A minimised window is restored first; show, raise and activate then bring it to the front.
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void TZW::CloseActiveTab() { tabBar_->CloseActive(); }
void TZW::CloseInfoTabs() { tabBar_->CloseInfoTabs(); }
void TZW::CloseAllTabs() { tabBar_->CloseAll(); }

void TZW::Go() {
    const QString address = address_->Address();
    // An empty address box does nothing.
    if (!address.isEmpty()) OpenAddress(address);
}

void TZW::ToggleNewWindow() {
    // Writes the setting at once: 1 becomes 0, and any other value becomes 1.
    settings_.zwNew = CZWRules::Toggled(settings_.zwNew);
    ShowToggle();
}

void TZW::ShowToggle() {
    newWindow_->setChecked(CZWRules::TogglePressed(settings_.zwNew));
    newWindow_->setText(Lang(CZWRules::ToggleHint(settings_.zwNew)));
    Hint(newWindow_, newWindow_->text());
}

void TZW::EnterCharacter() {
    // The rule trims the text and appends it to characters_ when it is new; an empty result stops
    // here.
    const std::string name = CZWRules::EnterCharacter(characters_, character_->currentText().toUtf8().toStdString());
    if (name.empty()) return;
    // The combo and characters_ grow together, so their counts differ only when a name was just
    // appended.
    if (character_->count() != static_cast<int>(characters_.size())) {
        const QString text = character_->currentText();
        character_->addItem(U(characters_.back()));
        // Adding an item can make it current and replace the edit text, so clearing the index and
        // restoring the text keeps what was typed.
        character_->setCurrentIndex(-1);
        character_->setEditText(text);
    }
    // The name is also kept among the user's saved fighters.
    CNickStore(data_.usersDocument).AddSavedFighter(name);
    // The address is built in Windows-1251 from a random city host and the name, then turned back
    // into UTF-8 for the browser.
    OpenAddress(U(Cp1251::ToUtf8(CTabRules::CharacterAddress(data_.RandomCityHost(), Cp1251::FromUtf8(name)))));
}

void TZW::ShowLinksPanel() {
    ShowWindow();
    area_->ShowLinksPanel();
}

void TZW::ShowForumsPanel() {
    ShowWindow();
    area_->ShowForumsPanel();
}

TPanelEx* TZW::LinksPanel() const { return area_->LinksPanel(); }
TPanelEx* TZW::ForumsPanel() const { return area_->ForumsPanel(); }

void TZW::AddFavourite() { area_->AddFavourite(); }

// Opens the links window with no page to add, unlike AddFavourite.
void TZW::EditFavourites() { Windows().Open("TLinksFrm"); }

TWBrowser* TZW::ActiveBrowser() const { return tabBar_->ActiveBrowser(); }

void TZW::ShowActiveAddress() {
    // Without an active tab, the box keeps its text.
    if (TWBrowser* b = ActiveBrowser()) address_->ShowText(b->LocationAddress());
}

QString TZW::StatusText() const { return status_->text(); }

// ---- window -------------------------------------------------------------------------------

void TZW::closeEvent(QCloseEvent* event) {
    // With zwClose 1, the tabs are closed before the window itself closes.
    if (settings_.zwClose == 1) CloseAllTabs();
    QMainWindow::closeEvent(event);
}

// Only zwTop 0 hides the window; any other value keeps it shown when it loses activation.
void TZW::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A window that does not stay on top gets out of the way once another one is used.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() && settings_.zwTop == 0) hide();
}

}  // namespace qv
