#pragma once
// "Модератор": added once, at position 4 of the menu bar, when a moderator's character logs in.
// Its items open the order office windows and copy the session value.

class QMenu;

namespace qv {

class CMainActions;
class TMyRegistry;

class CModeratorMenu {
public:
    CModeratorMenu(CMainActions& actions, TMyRegistry& settings) : actions_(actions), settings_(settings) {}
    // Adds the menu (only the first time).
    void Add();
    // At every login: the office password window reports through the chat and refreshes.
    void Refresh();
    QMenu* Menu() const { return menu_; }

private:
    CMainActions& actions_;
    TMyRegistry& settings_;
    QMenu* menu_ = nullptr;
};

}  // namespace qv
