/*
 * Builds the main menu bar from the menu layout's paths and entries, placing the main actions in
 * it and marking each "@" slot with an invisible separator before which run-time items are
 * inserted and tracked for later clearing. After building, it gives access keys to the bar titles,
 * keeping a key free for the moderator menu, and to each menu's items. The tab, tray and chat
 * popups are made on first request, have no parent and are deleted here.
 */
#include "mainwindow/actions/CMainMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "core/CMnemonics.h"
#include "core/TMyRegistry.h"
#include "mainwindow/actions/ActionIds.h"
#include "mainwindow/actions/CActionTable.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/actions/CMenuLayout.h"
#include "windows/IFrame.h"

namespace qv {

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Keys the menu bar's access keys must leave to the window's own Alt shortcuts (Alt+B, Alt+S,
// Alt+M, Alt+C) on either keyboard layout.
std::string BarReserved() { return CMnemonics::WithRussianTwins("BSMC"); }

}  // namespace

CMainMenus::CMainMenus(CMainActions& actions, IFrame& frame, TMyRegistry& settings)
    : actions_(actions), frame_(frame), settings_(settings) {}

// The popups are made without a parent, so nothing else deletes them.
CMainMenus::~CMainMenus() {
    delete tabMenu_;
    delete trayMenu_;
    delete chatMenu_;
}

// Missing menus are made recursively along the path: "Вид/Масштаб" creates "Вид" on the bar, then
// "Масштаб" inside it, each cached by its full path.
QMenu* CMainMenus::MenuAt(const QString& path) {
    auto it = menus_.find(path);
    if (it != menus_.end()) return it->second;
    const int slash = path.lastIndexOf('/');
    QMenu* menu = slash < 0 ? bar_->addMenu(path) : MenuAt(path.left(slash))->addMenu(path.mid(slash + 1));
    menu->setObjectName(path);
    menus_[path] = menu;
    return menu;
}

QMenu* CMainMenus::Menu(const QString& path) const {
    auto it = menus_.find(path);
    return it == menus_.end() ? nullptr : it->second;
}

void CMainMenus::Build(QMenuBar* bar) {
    // The bar is cleared, so every cached menu, slot marker and slot item pointer is dropped with
    // it.
    bar_ = bar;
    bar_->clear();
    menus_.clear();
    slots_.clear();
    slotItems_.clear();
    // Menus are made in layout order first, so the bar's order does not depend on the order of the
    // entries.
    for (const char* caption : CMenuLayout::Menus()) MenuAt(U(caption));
    for (const MenuEntry& e : CMenuLayout::Entries()) {
        QMenu* menu = MenuAt(U(e.path));
        const std::string item = e.item;
        if (item == "-") {
            menu->addSeparator();
        } else if (item[0] == '@') {
            QAction* marker = menu->addSeparator();
            marker->setVisible(false);
            slots_[item] = marker;
        } else if (QAction* a = actions_.Action(item.c_str())) {
            const ActionSpec* spec = CActionTable::Find(item);
            if (spec && spec->menuText) {
                // A menu text of its own: a twin item that triggers the action.
                QAction* twin = menu->addAction(a->icon(), U(spec->menuText));
                twin->setShortcut(a->shortcut());
                twin->setShortcutContext(Qt::WidgetShortcut);  // the action itself owns the key
                twin->setObjectName(a->objectName() + "Item");
                QObject::connect(twin, &QAction::triggered, a, &QAction::trigger);
                // The twin copies the action's enabling and visibility each time the action
                // changes.
                QObject::connect(a, &QAction::changed, twin, [a, twin] {
                    twin->setEnabled(a->isEnabled());
                    twin->setVisible(a->isVisible());
                });
            } else {
                menu->addAction(a);
            }
        }
    }
    // Access keys are given only after every item is in place, so each set is assigned over a
    // whole menu.
    GiveBarAccessKeys();
    for (const auto& [path, menu] : menus_) GiveAccessKeys(menu);
    // The developer's submenu and the Z-window menu follow their actions.
    MenuAt(QStringLiteral("Вид/&R && D Only in test !!!"))->menuAction()->setVisible(settings_.developer);
    MenuAt(QStringLiteral("Z-окно"))->menuAction()->setVisible(settings_.zwEnabled);
    // Until a character enters, the quick-use menus are hidden.
    for (const char* caption : {"Поединки", "Комплекты", "Приёмы", "Эликсиры", "Магия", "Животное"})
        MenuAt(U(caption))->menuAction()->setVisible(false);
}

void CMainMenus::GiveBarAccessKeys() {
    // The moderator menu joins the bar later: its key is kept free for it from the start.
    std::vector<std::string> captions;
    for (const char* caption : CMenuLayout::Menus()) captions.emplace_back(caption);
    captions.emplace_back("Модератор");
    // "Модератор" is keyed with the bar's menus, so no bar menu takes its key before it joins the
    // bar.
    const std::vector<std::string> keyed = CMnemonics::Assign(captions, BarReserved());
    barTitles_.clear();
    for (size_t i = 0; i < captions.size(); ++i) barTitles_[U(captions[i].c_str())] = U(keyed[i].c_str());
    for (const char* caption : CMenuLayout::Menus())
        if (QMenu* menu = Menu(U(caption))) menu->setTitle(barTitles_[U(caption)]);
}

QString CMainMenus::BarTitle(const QString& caption) const {
    auto it = barTitles_.find(caption);
    // A caption that was never keyed comes back unchanged.
    return it == barTitles_.end() ? caption : it->second;
}

void CMainMenus::GiveAccessKeys(QMenu* menu) {
    if (!menu) return;
    QList<QAction*> items;
    std::vector<std::string> captions;
    for (QAction* a : menu->actions()) {
        // Separators and empty texts take no key and are left out of the assignment.
        if (a->isSeparator() || a->text().isEmpty()) continue;
        items << a;
        captions.push_back(a->text().toStdString());
    }
    const std::vector<std::string> keyed = CMnemonics::Assign(captions);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString text = QString::fromStdString(keyed[static_cast<size_t>(i)]);
        // Only texts that changed are written; a submenu gets the key in its title.
        if (text == items[i]->text()) continue;
        if (QMenu* sub = items[i]->menu())
            sub->setTitle(text);
        else
            items[i]->setText(text);
    }
}

QMenu* CMainMenus::SlotMenu(const char* slot) const {
    auto it = slots_.find(slot);
    if (it == slots_.end()) return nullptr;
    // The slot's menu is found by scanning for the one holding its marker; nullptr before Build or
    // for an unknown slot.
    for (const auto& [path, menu] : menus_)
        if (menu->actions().contains(it->second)) return menu;
    return nullptr;
}

void CMainMenus::ClearSlot(const char* slot) {
    auto it = slotItems_.find(slot);
    if (it == slotItems_.end()) return;
    for (QAction* a : it->second) {
        actions_.Forget(a);
        // Forgotten from the action list first, so the list never holds a deleted action.
        a->deleteLater();  // an item may be clearing its own menu
        if (QMenu* menu = SlotMenu(slot)) menu->removeAction(a);
    }
    it->second.clear();
}

QAction* CMainMenus::AddToSlot(const char* slot, const QString& text, int image, const QString& category,
                               std::function<void()> run) {
    QMenu* menu = SlotMenu(slot);
    // Parented to the slot's menu, or to the main actions while the slot has no menu.
    auto* a = new QAction(text, menu ? static_cast<QObject*>(menu) : static_cast<QObject*>(&actions_));
    a->setProperty("category", category);
    if (image >= 0) a->setIcon(actions_.Icon(image));
    QObject::connect(a, &QAction::triggered, a, [run = std::move(run)] { run(); });
    // Inserting before the marker keeps the items in the order they were added.
    if (menu) menu->insertAction(slots_[slot], a);
    slotItems_[slot].append(a);
    actions_.Adopt(a);
    return a;
}

void CMainMenus::AddSeparatorToSlot(const char* slot) {
    QMenu* menu = SlotMenu(slot);
    // Without the slot's menu no separator is made or recorded.
    if (!menu) return;
    QAction* separator = menu->insertSeparator(slots_[slot]);
    slotItems_[slot].append(separator);
}

QMenu* CMainMenus::TabMenu() {
    // Made once with the shared tab actions, so their enabling and visibility show in this popup
    // too.
    if (!tabMenu_) {
        tabMenu_ = new QMenu();
        tabMenu_->setObjectName(QStringLiteral("tabMenu"));
        tabMenu_->addAction(actions_.Action(ActionId::kNewTab));
        tabMenu_->addSeparator();
        tabMenu_->addAction(actions_.Action(ActionId::kLockTab));
        tabMenu_->addSeparator();
        tabMenu_->addAction(actions_.Action(ActionId::kCloseActiveTab));
        tabMenu_->addAction(actions_.Action(ActionId::kCloseInfoTabs));
        tabMenu_->addSeparator();
        tabMenu_->addAction(actions_.Action(ActionId::kCloseAllTabs));
    }
    return tabMenu_;
}

QMenu* CMainMenus::TrayMenu() {
    if (!trayMenu_) {
        trayMenu_ = new QMenu();
        trayMenu_->setObjectName(QStringLiteral("PopupMenu1"));
        // Each lambda runs with the tray menu as its context object, so it is disconnected when
        // the menu is deleted.
        trayMenu_->addAction(QStringLiteral("&На весь экран"), trayMenu_, [this] { frame_.RestoreApp(); });
        trayMenu_->addSeparator();
        trayMenu_->addAction(QStringLiteral("Выйти из БК и программы"), trayMenu_, [this] { frame_.RequestExit(); });
    }
    return trayMenu_;
}

QMenu* CMainMenus::ChatMenu() {
    if (!chatMenu_) {
        // These items have no behaviour of their own.
        chatMenu_ = new QMenu();
        chatMenu_->setObjectName(QStringLiteral("chatMenu"));
        QAction* autoChat = chatMenu_->addAction(QStringLiteral("Авто-чат"));
        // Alt+C is among the bar's reserved keys, so no bar title takes it.
        autoChat->setShortcut(QKeySequence(QStringLiteral("Alt+C")));
        chatMenu_->addSeparator();
        chatMenu_->addAction(QStringLiteral("Включить ..."));
        chatMenu_->addAction(QStringLiteral("Отключить ..."))->setEnabled(false);
    }
    return chatMenu_;
}

}  // namespace qv
