/*
 * Turns each designed action of the action table into a QAction, then appends run-time actions and
 * a separate list of key-only actions, and dispatches each trigger by its kind to the commands,
 * the frame or the browsing area. It also owns the menus and the helpers that fill their run-time
 * slots. The construction order matters: commands and menus exist before CreateActions, and the
 * login, quick-use, moderator and character helpers after it. Menus are filled only by
 * BuildMenuBar, after which login and template items can be rebuilt.
 */
#include "mainwindow/actions/CMainActions.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "battles/CBattleTemplateStore.h"
#include "browser/CExternalDispatch.h"
#include "browser/TWBrowser.h"
#include "chat/CChatHandler.h"
#include "core/CAccountStore.h"
#include "core/CLocalizer.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "qt/CImageListIcons.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "mainwindow/IBrowsingArea.h"
#include "model/GameSession.h"
#include "mainwindow/actions/ActionIds.h"
#include "mainwindow/actions/CActionCommands.h"
#include "mainwindow/actions/CActionTable.h"
#include "mainwindow/actions/CCharacterMenu.h"
#include "mainwindow/actions/CLoginMenu.h"
#include "mainwindow/actions/CMainMenus.h"
#include "mainwindow/actions/CModeratorMenu.h"
#include "mainwindow/actions/CQuickUseMenus.h"
#include "mainwindow/tabs/CTabBar.h"
#include "pages/PageEffectsApply.h"
#include "windows/IFrame.h"
#include "windows/WindowRegistry.h"

namespace qv {

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
QString U(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }

// Returns the settings field a toggle name stands for, or nullptr for any other name, so callers
// must test it.
int* ToggleField(TMyRegistry& s, const std::string& name) {
    if (name == "showImages") return &s.showImages;
    if (name == "showVideos") return &s.showVideos;
    if (name == "playSounds") return &s.playSounds;
    if (name == "playAnimations") return &s.playAnimations;
    if (name == "showToolPanel") return &s.showToolPanel;
    return nullptr;
}

// The option a display toggle sets (its subscribers, the browser profile among them, apply it).
const char* ToggleOption(const std::string& name) {
    // Unknown names give nullptr, and Execute then writes no option.
    if (name == "showImages") return "engine/DisplayInlineImages";
    if (name == "showVideos") return "engine/DisplayInlineVideos";
    if (name == "playSounds") return "engine/Play_Background_Sounds";
    if (name == "playAnimations") return "engine/Play_Animations";
    if (name == "showToolPanel") return "main/showToolPanel";
    return nullptr;
}

}  // namespace

CMainActions::CMainActions(IFrame& frame, IBrowsingArea& area, CLoginHandler& login,
                           std::function<CChatHandler*()> chat, TMyRegistry& settings, const GameSession& session,
                           TQV& data)
    : QObject(frame.FrameWidget()), frame_(frame), area_(area), chat_(chat), settings_(settings), session_(session),
      data_(data) {
    // Made first: the action handlers, the quick-use helpers and the character menu all reach the
    // commands through it.
    commands_ = new CActionCommands(frame, area, login, std::move(chat), settings, session, data, *this);
    menus_ = std::make_unique<CMainMenus>(*this, frame, settings);
    // Runs while loginMenu_ is still null, so its AccountsChanged call only sets the login
    // action's enabling; with no menu bar yet, template items are skipped too.
    CreateActions();
    loginMenu_ = std::make_unique<CLoginMenu>(*this, data_);
    quickUse_ = std::make_unique<CQuickUseMenus>(*this, session_, data_);
    moderator_ = std::make_unique<CModeratorMenu>(*this, session_);
    characterMenu_ = std::make_unique<CCharacterMenu>(frame, *commands_);
}

bool CMainActions::eventFilter(QObject* watched, QEvent* event) {
    // A double click on the action tool bar opens its customisation.
    if (event->type() == QEvent::MouseButtonDblClick && watched == toolBar_) {
        // The double click is consumed even when no customisation action exists.
        if (QAction* customize = Action(ActionId::kCustomizeTools)) customize->trigger();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CMainActions::SetToolBar(QToolBar* bar) {
    toolBar_ = bar;
    // The filter watches only this bar; eventFilter compares against toolBar_.
    bar->installEventFilter(this);
}

CMainActions::~CMainActions() = default;

// Designed actions are appended first in table order and run-time ones after, so positions saved
// for the tool bar stay valid; key-only actions go to keyActions_ and never shift those positions.
void CMainActions::CreateActions() {
    for (const ActionSpec& spec : CActionTable::Designed()) {
        auto* a = new QAction(U(spec.caption), this);
        a->setObjectName(U(spec.name));
        a->setProperty("category", U(spec.category));
        // An empty key text sets no shortcut.
        if (*spec.shortcut) a->setShortcut(QKeySequence(U(spec.shortcut)));
        if (spec.image >= 0) a->setIcon(Icon(spec.image));
        if (spec.kind == ActionKind::Zoom) {
            // The zoom items are a group: the current zoom carries the check mark, a custom
            // zoom none.
            if (!zoomGroup_) {
                zoomGroup_ = new QActionGroup(this);
                zoomGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            }
            a->setCheckable(true);
            // The argument is the percent as text: with arg "125" and a stored zoom of 125 this
            // item starts checked.
            a->setChecked(std::atoi(spec.arg) == settings_.zoom);
            zoomGroup_->addAction(a);
        }
        if (spec.flags & kCheckable) {
            a->setCheckable(true);
            // A checkable action whose argument names no settings field stays unchecked.
            if (int* field = ToggleField(settings_, spec.arg)) a->setChecked(*field != 0);
        }
        if (spec.flags & kHidden) a->setVisible(false);
        // An exchange whose numbered address is empty is both hidden and disabled.
        if (spec.kind == ActionKind::Exchange && Hosts().Exchange(std::atoi(spec.arg)).empty()) {
            a->setVisible(false);
            a->setEnabled(false);
        }
        // Checked after the hidden flag, so a hidden developer action becomes visible again when
        // the developer setting is on.
        if (spec.flags & kDeveloper) {
            a->setVisible(settings_.developer);
            a->setEnabled(settings_.developer);
        }
        if (QWidget* window = frame_.FrameWidget()) window->addAction(a);  // keys work without the menu bar
        connect(a, &QAction::triggered, this, [this, &spec, a] { Execute(spec, a); });
        actions_.append(a);
    }
    // With the Z-window on, the three tab-closing actions are hidden; with it off, the Z-window
    // action is hidden instead.
    if (settings_.zwEnabled) {
        for (const char* name : {ActionId::kCloseActiveTab, ActionId::kCloseInfoTabs, ActionId::kCloseAllTabs})
            Action(name)->setVisible(false);
    } else {
        Action(ActionId::kZWindow)->setVisible(false);
    }
    AccountsChanged();

    // The cast-set editor's item: the first action made at run time.
    auto* edit = new QAction(QStringLiteral("Настроить"), this);
    edit->setObjectName(QString::fromLatin1(ActionId::kCastSetEdit));
    edit->setProperty("category", QStringLiteral("Комплекты кастов"));
    edit->setIcon(Icon(6));
    connect(edit, &QAction::triggered, this, [this] { quickUse_->EditCastSets(); });
    actions_.append(edit);

    // The daily battle records have no designed action: a run-time one in "Поединки".
    auto* diary = new QAction(QStringLiteral("Дневник поединков"), this);
    diary->setObjectName(QString::fromLatin1(ActionId::kBattleDiary));
    diary->setProperty("category", QStringLiteral("Поединки"));
    connect(diary, &QAction::triggered, this, [this] { commands_->OpenWindow("TbattleForm"); });
    actions_.append(diary);

    // The navigator has no designed action either: a run-time one in "Навигация", after the
    // others so that saved tool bars keep their positions.
    const std::string navigatorCaption = LangText(453);
    // Falls back to the fixed caption when the localised text comes back empty.
    auto* navigator = new QAction(navigatorCaption.empty() ? QStringLiteral("Навигатор") : U(navigatorCaption), this);
    navigator->setObjectName(QString::fromLatin1(ActionId::kNavigator));
    navigator->setProperty("category", QStringLiteral("Навигация"));
    connect(navigator, &QAction::triggered, this, [this] { OpenNavigator(); });
    actions_.append(navigator);

    // Quick phrases: Ctrl + keypad N and Ctrl + Alt + N; the third character is the number.
    for (int n = 0; n <= 9; ++n) {
        for (const char* prefix : {"qw", "qe"}) {
            auto* a = new QAction(this);
            a->setObjectName(QString::fromLatin1(prefix) + QString::number(n));
            // Qt's digit keys are consecutive, so Key_0 + n is the key for digit n.
            const auto key = static_cast<Qt::Key>(Qt::Key_0 + n);
            // "qw" items take Ctrl with the keypad digit, "qe" items Ctrl+Alt with the digit:
            // "qe7" is Ctrl+Alt+7.
            a->setShortcut(prefix[1] == 'w' ? QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, key))
                                            : QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, key)));
            connect(a, &QAction::triggered, this, [this, a] {
                // The character after the two-letter prefix is the digit: "qw3" passes "3" as
                // "insert".
                WindowArgs args{{"insert", a->objectName().mid(2, 1).toStdString()}};
                commands_->OpenWindow("TquickwFrm", args);
            });
            if (QWidget* window = frame_.FrameWidget()) window->addAction(a);
            keyActions_.append(a);
        }
    }
    // The desktop's tab keys: Ctrl+Tab / Ctrl+PgDown to the next tab, Ctrl+Shift+Tab /
    // Ctrl+PgUp to the previous one, round the strip.
    for (int step : {1, -1}) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(step > 0 ? ActionId::kNextTab : ActionId::kPreviousTab));
        // Ctrl+Shift+Tab usually arrives as Backtab, so both forms are listed for the previous
        // tab.
        a->setShortcuts(step > 0 ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}
                                 : QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                                       QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
        // A window shortcut fires wherever the focus is in the window, not only in the tab strip.
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, step] {
            // Nothing happens while the area has no tab bar.
            if (CTabBar* tabs = area_.Tabs()) tabs->ActivateNeighbour(step);
        });
        if (QWidget* window = frame_.FrameWidget()) window->addAction(a);
        keyActions_.append(a);
    }
    // F3 anywhere in the window: a random strike, then attack.
    auto* f3 = new QAction(this);
    f3->setObjectName(QString::fromLatin1(ActionId::kAutoAttack));
    f3->setShortcut(QKeySequence(Qt::Key_F3));
    f3->setShortcutContext(Qt::WindowShortcut);
    connect(f3, &QAction::triggered, this, [this] { frame_.RunScript(CActionCommands::AutoAttackScript()); });
    if (QWidget* window = frame_.FrameWidget()) window->addAction(f3);
    keyActions_.append(f3);
}

void CMainActions::Execute(const ActionSpec& spec, QAction* action) {
    // Copied once so the string concatenations below can use it.
    const std::string arg = spec.arg;
    switch (spec.kind) {
    case ActionKind::None: break;
    case ActionKind::Command: spec.run(*commands_); break;
    case ActionKind::Window: commands_->OpenWindow(arg); break;
    // Request and Club append the random fraction after "&", ClubRnd as "rnd=": arg "a=1" gives
    // "main.pl?a=1&rnd=" plus the fraction.
    case ActionKind::Request: frame_.OpenAddress("zayavka.pl?" + arg + "&" + commands_->RandomFraction(), 0); break;
    case ActionKind::Club: frame_.OpenAddress("main.pl?" + arg + "&" + commands_->RandomFraction(), 0); break;
    case ActionKind::ClubRnd: frame_.OpenAddress("main.pl?" + arg + "&rnd=" + commands_->RandomFraction(), 0); break;
    case ActionKind::NewWindow: frame_.OpenAddress(arg + commands_->RandomFraction(), 8); break;
    case ActionKind::Script: frame_.RunScript(arg); break;
    case ActionKind::OrderPage: area_.OpenInNewWindow(U("http://" + Hosts().orderSite + arg)); break;
    case ActionKind::Outside: area_.OpenInNewWindow(U(arg)); break;
    case ActionKind::Exchange: {
        // The argument picks the exchange by number; an empty address opens nothing.
        const std::string address = Hosts().Exchange(std::atoi(arg.c_str()));
        if (!address.empty()) area_.OpenInNewWindow(U(address));
        break;
    }
    case ActionKind::Zoom: frame_.SetZoom(std::atoi(arg.c_str())); break;
    case ActionKind::Toggle:
        // triggered arrives after the check state flipped, so the option gets the new state: 1
        // when checked, 0 when not.
        if (const char* option = ToggleOption(arg)) settings_.SetNumber(option, action->isChecked() ? 1 : 0);
        break;
    }
}

// A percent no zoom item carries leaves every item unchecked: 110 with only 100 and 125 items
// checks none.
void CMainActions::ShowZoom(int percent) {
    if (QMenu* menu = menus_ ? menus_->Menu(QStringLiteral("Вид/Масштаб")) : nullptr)
        menu->setTitle(QStringLiteral("Масштаб (%1 %)").arg(percent));
    // The menu title is updated before this return, so it changes even with no zoom group.
    if (!zoomGroup_) return;
    for (QAction* a : zoomGroup_->actions()) {
        const ActionSpec* spec = CActionTable::Find(a->objectName().toStdString());
        a->setChecked(spec && std::atoi(spec->arg) == percent);
    }
}

// Linear search in list order; the first action with that object name wins.
QAction* CMainActions::Action(const QString& name) const {
    for (QAction* a : actions_) {
        if (a->objectName() == name) return a;
    }
    return nullptr;
}

// Each image index is loaded from the "MainMenuImg" list once and served from icons_ afterwards.
QIcon CMainActions::Icon(int image) {
    auto it = icons_.find(image);
    if (it != icons_.end()) return it->second;
    const QIcon icon = CImageListIcons::Icon(data_, "MainMenuImg", image);
    icons_[image] = icon;
    return icon;
}

void CMainActions::BuildMenuBar(QMenuBar* bar) {
    // Build clears all slots, so zoom marks, login items and template items are refilled after it.
    menus_->Build(bar);
    ShowZoom(settings_.zoom);
    loginMenu_->Rebuild();
    RebuildTemplateItems();
}

// Adopted actions go to the end of the list, after every designed action.
void CMainActions::Adopt(QAction* action) { actions_.append(action); }
// Removes every occurrence; an action not in the list is left alone.
void CMainActions::Forget(QAction* action) { actions_.removeAll(action); }

void CMainActions::CharacterEntered() {
    // The chat gets the flags only if one is present; the moderator menu is added only for a
    // moderator, while both refreshes run for everyone.
    const ModeratorFlags flags = CurrentAlignment().flags;
    if (CChatHandler* chat = chat_ ? chat_() : nullptr) chat->moderator = flags;
    if (flags.moderator) moderator_->Add();
    moderator_->Refresh();
    quickUse_->Refresh();
    quickUse_->RebuildPet();
    RebuildTemplateItems();
}

void CMainActions::ShowToggles() {
    for (const ActionSpec& spec : CActionTable::Designed()) {
        // Only Toggle-kind specs with a known settings field are updated; others keep their marks.
        int* field = spec.kind == ActionKind::Toggle ? ToggleField(settings_, spec.arg) : nullptr;
        if (QAction* a = field ? Action(spec.name) : nullptr) a->setChecked(*field != 0);
    }
}

void CMainActions::AccountsChanged() {
    const CAccountStore accounts(data_.usersDocument);
    const int count = accounts.Count();
    const int active = accounts.Active();
    // Login is enabled only for an active index inside the store: an index of -1, or any index
    // with no accounts, disables it.
    if (QAction* login = Action(ActionId::kLogin)) login->setEnabled(active >= 0 && active < count);
    if (loginMenu_) loginMenu_->Rebuild();
    // Template items need built menus; before BuildMenuBar only the enabling and login menu are
    // touched.
    if (menus_ && menus_->MenuBar()) RebuildTemplateItems();
}

void CMainActions::RebuildTemplateItems() {
    menus_->ClearSlot("@templates");
    // The store is read again each time a template item is triggered, so a template edited since
    // the rebuild is posted as it is then.
    const std::vector<std::string> captions = CBattleTemplateStore(data_.usersDocument).Captions();
    for (size_t i = 0; i < captions.size(); ++i) {
        const int n = static_cast<int>(i);
        menus_->AddToSlot("@templates", U(captions[i]), 7, QStringLiteral("Поединки"), [this, n] {
            // Posting needs the game's frameset and the session value. Any recorded main frame
            // will do: the game names it "main", so a length rule would never let a request out.
            if (session_.mainFrameName.empty() || session_.sd4.size() <= 4) return;
            const BattleRequest request = CBattleTemplateStore(data_.usersDocument).BuildRequest(n, session_.sd4);
            if (request.Empty()) return;
            const std::string address = "http://" + session_.cityName + "." + Hosts().Domain1() + "/zayavka.pl";
            frame_.PostToGame(address, session_.mainFrameName, request.suffix.empty() ? "" : address + request.suffix,
                              request.body);
        });
    }
}

void CMainActions::OpenNavigator() {
    // The main browser's QVMoveAllow (the page calls) leads an opened navigator on.
    commands_->OpenWindow("TnavFrm");
}

void CMainActions::ApplyToolBarRule() {
    QToolBar* bar = toolBar_;
    if (!bar) return;
    int buttons = 0;
    // Separators are not counted as buttons, and a button without an icon shows its text only.
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) continue;
        ++buttons;
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
            button->setToolButtonStyle(a->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    }
    // The bar stays hidden when it holds only separators, even with the tool bar option on.
    bar->setVisible(buttons > 0 && settings_.showToolPanel != 0);
}

}  // namespace qv
