/*
 * Gives CNickList access to the qusers section under a users root. Reads go through Find, which
 * never creates the section, and Save and AddSavedFighter go through TQV::Section.
 */
#include "model/CNickStore.h"

#include "core/CXMLWraper.h"
#include "core/TQV.h"

namespace qv {

namespace {
constexpr const char* kSection = "qusers";
}  // namespace

CNickStore::CNickStore(CXMLWraper& users) : root_(users.root) {}

pugi::xml_node CNickStore::Find() const { return root_ ? root_.child(kSection) : pugi::xml_node(); }

// Without the section the list ends up empty, because Load clears it first and then finds no
// items.
void CNickStore::Load(CNickList& list) const { list.Load(Find()); }

void CNickStore::Save(const CNickList& list) {
    if (pugi::xml_node section = TQV::Section(root_, kSection)) list.Save(section);
}

bool CNickStore::AddSavedFighter(const std::string& nick) {
    pugi::xml_node section = TQV::Section(root_, kSection);
    return section && CNickList::AddSavedFighter(section, nick);
}

bool CNickStore::IsBlackListed(const std::string& senderCp1251) const {
    return CNickList::IsBlackListed(Find(), senderCp1251);
}

}  // namespace qv
