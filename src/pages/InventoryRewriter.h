#pragma once
// The inventory pages (kinds 8, 9 and 19): reads the equipment sets, trick sets and usable items
// of the backpack for the quick-use menus, and folds each item's description into a block that
// opens and closes, with a button that opens or closes them all.

#include <string>
#include <string_view>

#include "pages/PageEffects.h"
#include "pages/PageSnapshot.h"

namespace qv {

// data: where the quick-use lists go; null: they are not read.
void RewriteInventory(std::string& text, const PageSnapshot& snapshot, InventoryData* data);

// The section type shown on the page: 1 "Обмундирование", 2 "Заклятия", 3 "Эликсиры",
// 4 "Прочее", 0 anything else or a missing marker.
int InventorySectionType(const std::string& text);

// The parts of a call's argument text as the quick-use lists use them: split at "," (the split
// drops the text's last character), every "'" removed, trimmed.
std::vector<std::string> QuickUseParts(const std::string& argumentText);

// The time an item's effect lasts, in minutes, from its description (Windows-1251): the first
// " на N мин..." or " на N час..." ("Сила +5 на 30 минут."); 0 when the text names none.
int EffectMinutes(std::string_view description);

}  // namespace qv
