/*
 * Adds the moderator menu to the menu bar once, and at each login refreshes the office password
 * window. Add takes its caption with an access key from CMainMenus and inserts it among the bar's
 * top-level entries. Each item is made through the "@moderator" slot, so it joins the action list
 * before it is placed in this menu.
 */
#include "mainwindow/actions/CModeratorMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>

#include "core/Cp1251.h"
#include "model/GameSession.h"
#include "mainwindow/actions/CActionCommands.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/actions/CMainMenus.h"
#include "mainwindow/actions/CMenuLayout.h"
#include "windows/WindowRegistry.h"

namespace qv {

void CModeratorMenu::Add() {
    QMenuBar* bar = actions_.Menus().MenuBar();
    // menu_ guards against a second insertion. Without a bar nothing is built and menu_ stays
    // null, so a later call can still add the menu.
    if (menu_ || !bar) return;
    menu_ = new QMenu(actions_.Menus().BarTitle(QStringLiteral("Модератор")), bar);
    menu_->setObjectName(QStringLiteral("Модератор"));
    const QList<QAction*> top = bar->actions();
    // Example: with kModeratorPosition 4 and six menus on the bar, the menu goes before the fifth
    // and becomes index 4. With four or fewer, before is null and insertMenu appends it at the
    // end.
    QAction* before = top.size() > CMenuLayout::kModeratorPosition ? top[CMenuLayout::kModeratorPosition] : nullptr;
    bar->insertMenu(before, menu_);

    const QString category = QStringLiteral("Модератор");
    auto add = [&](const QString& text, std::function<void()> run) {
        // Each item gets image 6 and the "Модератор" category in the action list, then is also
        // added here.
        QAction* a = actions_.Menus().AddToSlot("@moderator", text, 6, category, std::move(run));
        menu_->addAction(a);
    };
    add(QStringLiteral("ОПЧ: Нубы"), [this] { actions_.Commands().OpenWindow("TRobocopFrm"); });
    add(QStringLiteral("ОПЧ: Сортировка по зодиакам"), [this] { actions_.Commands().OpenWindow("TOrvSortZodiac"); });
    add(QStringLiteral("Авто-Интерпол"), [this] { actions_.Commands().OpenWindow("TOrvAutoIpol"); });
    menu_->addSeparator();
    add(QStringLiteral("Копировать ИСП в буфер"), [this] {
        // sd4 is held in cp1251 and converted to UTF-8 before it becomes a QString.
        QApplication::clipboard()->setText(QString::fromUtf8(Cp1251::ToUtf8(session_.sd4).c_str()));
    });
    menu_->addSeparator();
    add(QStringLiteral("Настройки"), [this] { actions_.Commands().OpenWindow("TOrvOfficePassword"); });
    // Keys are handed out only after every item is in, so each item gets a distinct one.
    CMainMenus::GiveAccessKeys(menu_);
}

void CModeratorMenu::Refresh() {
    if (!menu_) return;
    // Only a window that already exists is refreshed; none is created here. The call goes by name,
    // so that object must expose an invokable "Refresh".
    if (Windows().Has("TOrvOfficePassword") && Windows().Existing("TOrvOfficePassword"))
        QMetaObject::invokeMethod(Windows().Existing("TOrvOfficePassword"), "Refresh");
}

}  // namespace qv
