#pragma once
// What a rewritten page changes outside itself. The rewriters run on the proxy's threads and
// only collect these; the main thread applies them to the settings object and to the current
// user's element of the users document (ApplyPageEffects, PageEffectsApply.h).

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qv {

// One `item` element of a quick-use list: attributes in the order they are written.
// Values are Windows-1251 game text.
struct QuickUseItem {
    std::vector<std::pair<std::string, std::string>> attributes;
    const std::string* Find(const std::string& name) const {
        for (const auto& a : attributes)
            if (a.first == name) return &a.second;
        return nullptr;
    }
};

// The quick-use data read from one inventory page.
struct InventoryData {
    bool complectsRead = false;        // the page had the equipment sets bar
    std::vector<QuickUseItem> complects;
    bool priemsRead = false;           // the page had the trick sets bar
    std::vector<QuickUseItem> priems;
    int sectionType = 0;               // 1 equipment, 2 spells, 3 elixirs, 4 other, 0 unknown
    bool sectionRead = false;          // items of section type 2, 3 or 4 were read
    std::vector<QuickUseItem> sectionItems;
};

struct PageEffects {
    // The alignment read from the users list frame (kind 3).
    std::optional<double> alignValue;
    // The quick-use data of an inventory page (kinds 8, 9, 19); applied only with a current user.
    std::optional<InventoryData> inventory;

    bool Empty() const { return !alignValue && !inventory; }
};

// The moderator flags that follow from an alignment value.
struct ModeratorFlags {
    bool lightModerator = false;
    bool darkModerator = false;
    bool moderator = false;
};
inline ModeratorFlags ModeratorFlagsFor(double align) {
    ModeratorFlags f;
    f.lightModerator = align >= 1.01 && align <= 1.99;
    f.darkModerator = align > 3.0001 && align <= 3.9999;
    f.moderator = f.lightModerator || f.darkModerator;
    return f;
}

}  // namespace qv
