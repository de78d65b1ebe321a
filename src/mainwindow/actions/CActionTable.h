#pragma once
// The designed actions of the main window as data: name, caption, key, image, category (the
// menu they sit in) and what they do. The order is a stored format: the saved action tool bar
// refers to actions by their position in this list.

#include <string_view>
#include <vector>

namespace qv {

class CActionCommands;

enum class ActionKind {
    None,       // no effect (a place holder the user may still put on the tool bar)
    Command,    // the entry's callable
    Window,     // opens the window registered under arg
    Request,    // battle requests: "zayavka.pl?" + arg + "&" + random fraction, main frame
    Club,       // club functions: "main.pl?" + arg + "&" + random fraction, main frame
    ClubRnd,    // "main.pl?" + arg + "&rnd=" + random fraction, main frame
    NewWindow,  // arg + random fraction opened with window.open
    Script,     // arg runs in the game's top window
    OrderPage,  // the order site's page arg in a new tab
    Outside,    // the outside address arg in a new tab
    Exchange,   // the outside exchanger number arg (a deployment value) in a new tab
    Zoom,       // zoom to arg percent
    Toggle,     // a check mark stored in a display option (arg names it)
};

enum ActionFlag : unsigned {
    kHidden = 1,         // never visible
    kDeveloper = 2,      // visible and enabled only in developer mode
    kCheckable = 4,
    kNoMenu = 8,         // in the list (and so on the tool bar) but in no menu
    kNeedsAccount = 16,  // disabled until an active account exists
};

struct ActionSpec {
    const char* name;
    const char* caption;   // UTF-8, the action's caption (tool bar, customisation dialog)
    const char* shortcut;  // QKeySequence portable text, "" for none
    int image;             // index into the main menu image list, -1 for none
    const char* category;  // the menu caption
    ActionKind kind;
    const char* arg = "";
    void (*run)(CActionCommands&) = nullptr;
    unsigned flags = 0;
    const char* menuText = nullptr;  // the menu item's text when it differs from the caption
};

class CActionTable {
public:
    // Every designed action, in the stored order.
    static const std::vector<ActionSpec>& Designed();
    // The entry of that name, or nullptr.
    static const ActionSpec* Find(std::string_view name);
};

}  // namespace qv
