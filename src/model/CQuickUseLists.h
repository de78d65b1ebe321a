#pragma once
// The quick-use lists of the logged-in character (equipment sets, trick sets, elixirs, spells
// and usable items, pet foods) as the main menu shows them, and the scripts their items run.
// Reads the lists below the current user's element of the users document (UTF-8 values) and
// returns scripts as Windows-1251 text with every game text escaped for a script literal.

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// One menu item of a grouped list: copies with the same picture make one item.
struct QuickUseEntry {
    std::string img;      // the picture shared by the group (UTF-8)
    int uses = 0;         // remaining uses summed over the group
    int index = -1;       // the child that an item uses: the most used copy
    std::string caption;  // the item caption (UTF-8): name without multiplier + uses text
};

class CQuickUseLists {
public:
    // Uses left of one copy: count x (maximum - used); count from a name ending in
    // "(x" + count + ")", else 1; a durability without "/" or with non-numbers counts 0.
    static int RemainingUses(std::string_view name, std::string_view durability);
    // The number before the first "/" of a durability (0 when missing or not a number).
    static int UsedCount(std::string_view durability);
    // The name's part before "(x", or the whole name.
    static std::string BaseName(std::string_view name);

    // Groups copies by picture (the entry keeps the most used copy), sorted by
    // img + "=" + uses ignoring letter case; usesFormat holds one %d.
    static std::vector<QuickUseEntry> Group(const std::vector<pugi::xml_node>& items,
                                            const char* usesFormat);
    // The elixir menu: children of `elixirs`, " (глотков %d)".
    static std::vector<QuickUseEntry> Elixirs(pugi::xml_node user);
    // The spell menu: children of `magic` then `stuff` (combined index), " (кастов %d)".
    static std::vector<QuickUseEntry> Spells(pugi::xml_node user);
    // The element of a combined index, or an empty node.
    static pugi::xml_node SpellByIndex(pugi::xml_node user, int combined);
    // The first child of `magic`, then of `stuff`, with that picture.
    static pugi::xml_node SpellByImage(pugi::xml_node user, std::string_view img);

    // Captions of the children of a set list ("complects", "priems", "magicComplect").
    static std::vector<std::string> Captions(pugi::xml_node user, const char* list);

    // ---- scripts (Windows-1251), empty when the item finds nothing to do ----
    // "Комплекты": by caption, first child with an id.
    static std::string ComplectScript(pugi::xml_node user, std::string_view caption);
    // "Приёмы": the same in `priems`.
    static std::string PriemScript(pugi::xml_node user, std::string_view caption);
    // "Эликсиры": the child with that index.
    static std::string ElixirScript(pugi::xml_node user, int index);
    // A spell used on a target (cp1251 texts typed by the user); param2 only when the element
    // has both parameters.
    static std::string UseCastScript(pugi::xml_node element, std::string_view target1251,
                                     std::string_view param21251, bool withParam2);
    // A system line in the chat (cp1251 text).
    static std::string AddSysScript(std::string_view text1251);
    // Replaces the pet foods by the links (cp1251) that feed the pet ("&eat=pet").
    static void StorePetFoods(pugi::xml_node user, const std::vector<std::string>& links1251);
    // The pet's feeding address (cp1251; "" when there is none).
    static std::string PetFeedAddress(pugi::xml_node user);
};

}  // namespace qv
