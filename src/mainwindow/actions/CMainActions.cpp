#include "mainwindow/actions/CMainActions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "mainwindow/TMainFrm.h"

namespace qv {

CMainActions::CMainActions(TMainFrm& frame, TMyRegistry& settings, TQV& data)
    : QObject(&frame), frame_(frame), settings_(settings), data_(data) {}

CMainActions::~CMainActions() {
    delete tabMenu_;
    delete trayMenu_;
    delete chatMenu_;
}

QAction* CMainActions::Action(const QString& name) const {
    for (QAction* a : actions_) {
        if (a->objectName() == name) return a;
    }
    return nullptr;
}

void CMainActions::BuildMenuBar(QMenuBar*) {}

QMenu* CMainActions::TabMenu() {
    if (!tabMenu_) tabMenu_ = new QMenu();
    return tabMenu_;
}

QMenu* CMainActions::TrayMenu() {
    if (!trayMenu_) trayMenu_ = new QMenu();
    return trayMenu_;
}

QMenu* CMainActions::ChatMenu() {
    if (!chatMenu_) chatMenu_ = new QMenu();
    return chatMenu_;
}

void CMainActions::CharacterEntered() {}

void CMainActions::SettingsChanged() {}

}  // namespace qv
