#pragma once
// The help page of the page library (help.htm): its hot-key table is made from the action
// table when the page opens, so it always shows the keys the menus really have; the data
// folder shown is the one this run uses.

#include <string>
#include <vector>

namespace qv {

class CHelpPage {
public:
    struct HotKey {
        std::string key;      // the portable key text of the action table ("Ctrl+E")
        std::string caption;  // the action's caption
        std::string menu;     // the menu it sits in
    };

    // The page's address in the page library.
    static const char* Address();
    // The page's name in the library.
    static const char* PageName();
    // Every visible designed action that has a key, in the table's order.
    static std::vector<HotKey> HotKeys();
    // Script that fills the page's hot-key table and data folder (texts UTF-8).
    static std::string FillScript(const std::string& dataFolder);
};

}  // namespace qv
