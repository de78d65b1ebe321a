/*
 * Binds one history list to its section of the users document, loading and saving it through
 * CHistoryList.
 */
#include "core/CHistoryStore.h"

#include "core/CHistoryList.h"
#include "core/CXMLWraper.h"
#include "core/TQV.h"

namespace qv {

CHistoryStore::CHistoryStore(CXMLWraper& users, List list)
    : root_(users.root), name_(list == List::Addresses ? "NavList" : "QuickUserList") {}

std::vector<std::string> CHistoryStore::Load() const {
    return root_ ? CHistoryList::Load(root_.child(name_)) : std::vector<std::string>();
}

void CHistoryStore::Save(const std::vector<std::string>& entries) {
    if (pugi::xml_node section = TQV::Section(root_, name_)) CHistoryList::Save(section, entries);
}

}  // namespace qv
