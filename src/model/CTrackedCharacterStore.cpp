/*
 * Reads and writes the tracked-character list in the `persones` child of the users document's
 * root. Readers go through Find, which never creates the node, and writers go through Section.
 * CBKUsers does the record work on whichever node it is handed.
 */
#include "model/CTrackedCharacterStore.h"

#include "core/CXMLWraper.h"
#include "core/TQV.h"
#include "model/CBKUsers.h"

namespace qv {

CTrackedCharacterStore::CTrackedCharacterStore(CXMLWraper& users) : root_(users.root) {}

pugi::xml_node CTrackedCharacterStore::Find() const {
    // An empty root or a missing child gives a null node, so Load and SectionTitles get an empty
    // section instead of one being created.
    return root_ ? root_.child(CBKUsers::kNodeName) : pugi::xml_node();
}

pugi::xml_node CTrackedCharacterStore::Section() { return TQV::Section(root_, CBKUsers::kNodeName); }

void CTrackedCharacterStore::Load(CBKUsers& list) const { list.Load(Find()); }

void CTrackedCharacterStore::Save(const CBKUsers& list) {
    if (pugi::xml_node section = Section()) list.Save(section);
}

std::vector<std::string> CTrackedCharacterStore::SectionTitles() const { return CBKUsers::SectionTitles(Find()); }

int CTrackedCharacterStore::AddSection(const std::string& title) { return CBKUsers::AddSection(Section(), title); }

bool CTrackedCharacterStore::RenameSection(int section, const std::string& title) {
    return CBKUsers::RenameSection(Section(), section, title);
}

bool CTrackedCharacterStore::DeleteSection(CBKUsers& list, int section) { return list.DeleteSection(Section(), section); }

}  // namespace qv
