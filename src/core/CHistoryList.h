#pragma once
// A combo box's remembered entries (addresses, character names): the newest at the top,
// at most 50, kept in a section of the users file as `item` children with a path.

#include <pugixml.hpp>
#include <string>
#include <vector>

namespace qv {

class CHistoryList {
public:
    static constexpr size_t kMax = 50;

    // Puts text at position 0: inserted when new, else swapped with the entry at position 0.
    // The entry at position 50 goes when the list grows past 50.
    static void PutOnTop(std::vector<std::string>& list, const std::string& text);
    static std::vector<std::string> Load(pugi::xml_node section);
    // Replaces the section's children with one `item` per entry, in order.
    static void Save(pugi::xml_node section, const std::vector<std::string>& list);
};

}  // namespace qv
