#pragma once
// The tracked characters and their named sections, stored in the section `persones` of
// inf/users.xml (CBKUsers says how records sit in the sections). The one place that finds the
// section: reading never adds it, every change creates it.

#include <string>
#include <vector>

#include <pugixml.hpp>

namespace qv {

class CBKUsers;
class CXMLWraper;

class CTrackedCharacterStore {
public:
    explicit CTrackedCharacterStore(CXMLWraper& users);

    // Appends the stored records to the list.
    void Load(CBKUsers& list) const;
    // Writes the list's records into their sections.
    void Save(const CBKUsers& list);

    // Section titles (UTF-8) in order.
    std::vector<std::string> SectionTitles() const;
    // Appends a section; returns its index.
    int AddSection(const std::string& title);
    bool RenameSection(int section, const std::string& title);
    // Removes the section and the list's records in it.
    bool DeleteSection(CBKUsers& list, int section);

private:
    pugi::xml_node Find() const;
    pugi::xml_node Section();
    pugi::xml_node root_;
};

}  // namespace qv
