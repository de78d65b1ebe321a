#pragma once
// The remembered entries of the two history boxes, kept in inf/users.xml: the typed addresses
// (section `NavList`) and the character names of the character box (section
// `QuickUserList`), each an `item` with a path, the newest first (CHistoryList's rules).
// Reading never adds the section; saving creates it. Entries are UTF-8.

#include <string>
#include <vector>

#include <pugixml.hpp>

namespace qv {

class CXMLWraper;

class CHistoryStore {
public:
    enum class List { Addresses, CharacterNames };

    CHistoryStore(CXMLWraper& users, List list);

    std::vector<std::string> Load() const;
    // Replaces the stored entries by these, in order.
    void Save(const std::vector<std::string>& entries);

private:
    pugi::xml_node root_;
    const char* name_;
};

}  // namespace qv
