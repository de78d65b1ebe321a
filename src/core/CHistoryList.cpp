/*
 * Maintains most-recent-first string lists and copies them to and from a section's `item`
 * children.
 */
#include "core/CHistoryList.h"

#include <algorithm>

namespace qv {

void CHistoryList::PutOnTop(std::vector<std::string>& list, const std::string& text) {
    const auto it = std::find(list.begin(), list.end(), text);
    if (it == list.end())
        list.insert(list.begin(), text);
    else
        std::iter_swap(list.begin(), it);
    // Each call adds at most one entry, so erasing index 50 restores the limit.
    if (list.size() > kMax) list.erase(list.begin() + static_cast<long>(kMax));
}

std::vector<std::string> CHistoryList::Load(pugi::xml_node section) {
    std::vector<std::string> list;
    for (pugi::xml_node item : section.children("item")) list.emplace_back(item.attribute("path").value());
    return list;
}

void CHistoryList::Save(pugi::xml_node section, const std::vector<std::string>& list) {
    if (!section) return;
    while (section.first_child()) section.remove_child(section.first_child());
    for (const std::string& entry : list) section.append_child("item").append_attribute("path") = entry.c_str();
}

}  // namespace qv
