#pragma once
// The nicks the player keeps by hand, stored in the section `qusers` of inf/users.xml: the
// saved fighters and the chat black list (CNickList says how the two share the section). The
// one place that finds the section: reading never adds it, saving creates it, and items of the
// other list stay as they are. Nicks are UTF-8 unless said otherwise.

#include <string>

#include <pugixml.hpp>

#include "model/CNickList.h"

namespace qv {

class CXMLWraper;

class CNickStore {
public:
    explicit CNickStore(CXMLWraper& users);
    explicit CNickStore(pugi::xml_node usersRoot) : root_(usersRoot) {}

    // The list becomes the stored nicks of its kind.
    void Load(CNickList& list) const;
    // Replaces the stored nicks of the list's kind by the list's.
    void Save(const CNickList& list);
    // Adds a nick to the saved fighters unless it is there; true when added.
    bool AddSavedFighter(const std::string& nick);
    // True when a sender (Windows-1251 game text) is on the black list.
    bool IsBlackListed(const std::string& senderCp1251) const;

private:
    pugi::xml_node Find() const;
    pugi::xml_node root_;
};

}  // namespace qv
