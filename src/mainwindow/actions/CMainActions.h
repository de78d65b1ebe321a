#pragma once
// The main window's commands: one action list in the stored order (the saved tool bar refers
// to actions by their position in it), made from the action table and at run time; the menus
// are built from it by CMainMenus.

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QToolBar;

namespace qv {

class CActionCommands;
class CCharacterMenu;
class CLoginMenu;
class CMainMenus;
class CModeratorMenu;
class CQuickUseMenus;
class CChatHandler;
class CLoginHandler;
class IBrowsingArea;
class IFrame;
class GameSession;
class TMyRegistry;
class TQV;
class TWBrowser;
struct ActionSpec;

class CMainActions : public QObject {
    Q_OBJECT
public:
    // chat: the chat the moderator flags and chat commands go to (asked when needed).
    CMainActions(IFrame& frame, IBrowsingArea& area, CLoginHandler& login, std::function<CChatHandler*()> chat,
                 TMyRegistry& settings, const GameSession& session, TQV& data);
    ~CMainActions() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Every action, designed ones first in their stored order, then those made at run time.
    const QList<QAction*>& Actions() const { return actions_; }
    // The action of that name (QObject name, e.g. "LoginAction"), or nullptr.
    QAction* Action(const QString& name) const;
    QAction* Action(const char* name) const { return Action(QString::fromLatin1(name)); }
    // The action tool bar (the frame makes it); a double click on it opens its customisation.
    void SetToolBar(QToolBar* bar);
    QToolBar* ToolBar() const { return toolBar_; }
    // The quick-phrase actions (qw0 ... qw9, qe0 ... qe9) and the F3 key: a list of their own.
    const QList<QAction*>& KeyActions() const { return keyActions_; }

    // Fills the main menu bar in its menu order, with the accounts and the template items.
    void BuildMenuBar(QMenuBar* bar);
    // The menus built from the actions.
    CMainMenus& Menus() { return *menus_; }

    // After a character entered the game: moderator menu, quick-use menus, template items.
    void CharacterEntered();
    // Accounts or templates changed: login menu, template items, enabling.
    void AccountsChanged();
    // The check marks of the toggles (display switches, tool bar) follow their options.
    void ShowToggles();

    // A run-time action joins the list, or leaves it (the menus' slots).
    void Adopt(QAction* action);
    void Forget(QAction* action);
    QIcon Icon(int image);

    void RebuildTemplateItems();
    // The check mark of the zoom menu follows the zoom in use (none for a custom zoom), and
    // the menu's caption tells it ("Масштаб (N %)").
    void ShowZoom(int percent);
    // "Навигатор": the navigator window.
    void OpenNavigator();
    // Caption and visibility rule of the action tool bar: buttons with an image show only the
    // image; the bar shows only when it has a button and the tool bar option is on.
    void ApplyToolBarRule();

    CActionCommands& Commands() { return *commands_; }
    CQuickUseMenus& QuickUse() { return *quickUse_; }
    CCharacterMenu& CharacterMenus() { return *characterMenu_; }
    IFrame& Frame() { return frame_; }
    // The text of the last message an action showed (tests read it).
    QString lastMessage;

private:
    void CreateActions();
    void Execute(const ActionSpec& spec, QAction* action);

    IFrame& frame_;
    IBrowsingArea& area_;
    std::function<CChatHandler*()> chat_;
    QToolBar* toolBar_ = nullptr;
    TMyRegistry& settings_;
    const GameSession& session_;  // what the game reported: the character, city, frame, form token
    TQV& data_;
    QList<QAction*> actions_;
    QList<QAction*> keyActions_;
    std::map<int, QIcon> icons_;
    QActionGroup* zoomGroup_ = nullptr;
    CActionCommands* commands_ = nullptr;
    std::unique_ptr<CMainMenus> menus_;
    std::unique_ptr<CLoginMenu> loginMenu_;
    std::unique_ptr<CQuickUseMenus> quickUse_;
    std::unique_ptr<CModeratorMenu> moderator_;
    std::unique_ptr<CCharacterMenu> characterMenu_;
};

}  // namespace qv
