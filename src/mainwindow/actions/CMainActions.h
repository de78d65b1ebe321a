#pragma once
// The main window's commands: one action list in the stored order (the saved tool bar refers
// to actions by their position in it), the main menu bar built from it, and the menus other
// parts of the frame show (tab menu, tray menu, status-bar chat menu).

#include <QList>
#include <QObject>
#include <QString>
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

namespace qv {

class TMainFrm;
class TMyRegistry;
class TQV;

class CMainActions : public QObject {
    Q_OBJECT
public:
    CMainActions(TMainFrm& frame, TMyRegistry& settings, TQV& data);
    ~CMainActions() override;

    // Every action, designed ones first in their stored order, then those made at run time.
    const QList<QAction*>& Actions() const { return actions_; }
    // The action of that name (QObject name, e.g. "LoginAction"), or nullptr.
    QAction* Action(const QString& name) const;

    // Fills the main menu bar in its menu order.
    void BuildMenuBar(QMenuBar* bar);
    // The menus shown by the tab bar, the tray icon and the status bar's chat button.
    QMenu* TabMenu();
    QMenu* TrayMenu();
    QMenu* ChatMenu();

    // After a character entered the game: moderator menu, quick-use menus, template items.
    void CharacterEntered();
    // Settings, accounts or templates changed: login menu, template items, enabling.
    void SettingsChanged();

private:
    TMainFrm& frame_;
    TMyRegistry& settings_;
    TQV& data_;
    QList<QAction*> actions_;
    QMenu* tabMenu_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QMenu* chatMenu_ = nullptr;
};

}  // namespace qv
