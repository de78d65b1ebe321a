#pragma once
// The main window's quick-use menus, as the inventory page sees them: after a page has replaced
// a quick-use list in the current user's data, the menu built from that list is rebuilt.
// The main window implements this; tests record the calls.

namespace qv {

class QuickMenuNotifier {
public:
    virtual ~QuickMenuNotifier() = default;
    virtual void RebuildComplectMenu() = 0;              // equipment sets
    virtual void RebuildPriemMenu() = 0;                 // trick sets
    virtual void RebuildSectionMenu(int sectionType) = 0;  // 2 spells, 3 elixirs, 4 other
};

}  // namespace qv
