#pragma once
// Where the actions sit in the main menu bar: the menus in their order, and in each menu its
// entries by path. An entry names an action, "-" a separator, "@name" a place the quick-use
// and login menus fill at run time. "Модератор" is not here: it is added at login.

#include <vector>

namespace qv {

struct MenuEntry {
    const char* path;  // "Файл" or "Файл/Быстрый вход" (a submenu is made on first use)
    const char* item;  // action name, "-" or "@slot"
};

class CMenuLayout {
public:
    // The menus of the bar, in order.
    static const std::vector<const char*>& Menus();
    // Every entry, in order within its menu.
    static const std::vector<MenuEntry>& Entries();
    // The menu bar position of the moderator menu.
    static constexpr int kModeratorPosition = 4;
};

}  // namespace qv
