/*
 * Refills the "@accounts" slot of the menus with one checkable item per stored account, each
 * logging in with that account's position.
 */
#include "mainwindow/actions/CLoginMenu.h"

#include <QAction>

#include "core/CAccountStore.h"
#include "core/TQV.h"
#include "mainwindow/CLoginHandler.h"
#include "mainwindow/actions/CActionCommands.h"
#include "mainwindow/actions/CMainActions.h"
#include "mainwindow/actions/CMainMenus.h"

namespace qv {

void CLoginMenu::Rebuild() {
    actions_.Menus().ClearSlot("@accounts");
    const CAccountStore accounts(data_.usersDocument);
    const int active = accounts.Active();
    int i = 0;
    for (pugi::xml_node u : accounts.Accounts()) {
        // The position is captured by value, so each item logs in with its own account, e.g. the
        // third item passes 2.
        const int index = i++;
        QAction* a = actions_.Menus().AddToSlot("@accounts", QString::fromUtf8(u.attribute("login").value()), 22,
                                        QStringLiteral("Быстрый вход"),
                                        [this, index] { actions_.Commands().LoginHandler().LoginWithAccount(index); });
        a->setData(index);
        a->setCheckable(true);
        a->setChecked(index == active);
    }
    // The separator is added only when at least one account item was made.
    if (i > 0) actions_.Menus().AddSeparatorToSlot("@accounts");
}

}  // namespace qv
