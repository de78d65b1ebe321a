#pragma once
// "Модератор": added once, at position 4 of the menu bar, when a moderator's character logs in.
// Its items open the order office windows and copy the session value.

class QMenu;

namespace qv {

class CMainActions;
class GameSession;

class CModeratorMenu {
public:
    CModeratorMenu(CMainActions& actions, const GameSession& session) : actions_(actions), session_(session) {}
    // Adds the menu (only the first time).
    void Add();
    // At every login: the office password window reports through the chat and refreshes.
    void Refresh();
    QMenu* Menu() const { return menu_; }

private:
    CMainActions& actions_;
    const GameSession& session_;
    QMenu* menu_ = nullptr;
};

}  // namespace qv
