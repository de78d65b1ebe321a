#pragma once
// The main window's menus, built from the action list: the menu bar in its stored layout with
// the slots that take items made at run time ("@accounts", "@elixirs" ...), and the menus the tab
// strip, the tray icon and the status bar's chat button show.

#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <string>

class QAction;
class QMenu;
class QMenuBar;

namespace qv {

class CMainActions;
class IFrame;
class TMyRegistry;

class CMainMenus {
public:
    CMainMenus(CMainActions& actions, IFrame& frame, TMyRegistry& settings);
    ~CMainMenus();
    CMainMenus(const CMainMenus&) = delete;
    CMainMenus& operator=(const CMainMenus&) = delete;

    // Fills the menu bar in its menu order (the run-time items come later, into the slots).
    void Build(QMenuBar* bar);
    QMenuBar* MenuBar() const { return bar_; }
    // A menu of the bar by its path ("Вид/Масштаб"), or nullptr.
    QMenu* Menu(const QString& path) const;
    QMenu* TabMenu();
    QMenu* TrayMenu();
    QMenu* ChatMenu();

    // Gives every item of the menu an access key of its own ("&"), keeping the keys items carry.
    static void GiveAccessKeys(QMenu* menu);
    // A menu bar caption with its access key ("Модератор" too, which joins the bar later).
    QString BarTitle(const QString& caption) const;

    // Removes the run-time items of a slot.
    void ClearSlot(const char* slot);
    // Adds a run-time action at the end of a slot; it joins the action list.
    QAction* AddToSlot(const char* slot, const QString& text, int image, const QString& category,
                       std::function<void()> run);
    // A separator at the end of a slot (not an action of the list).
    void AddSeparatorToSlot(const char* slot);
    // The menu a slot lies in.
    QMenu* SlotMenu(const char* slot) const;

private:
    QMenu* MenuAt(const QString& path);
    void GiveBarAccessKeys();

    CMainActions& actions_;
    IFrame& frame_;
    TMyRegistry& settings_;
    QMenuBar* bar_ = nullptr;
    std::map<QString, QMenu*> menus_;        // by path
    std::map<QString, QString> barTitles_;   // caption → caption with its access key
    std::map<std::string, QAction*> slots_;  // slot marker (an invisible separator)
    std::map<std::string, QList<QAction*>> slotItems_;
    QMenu* tabMenu_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QMenu* chatMenu_ = nullptr;
};

}  // namespace qv
