#pragma once
// The chat's alert rules, stored in the section `flashlist` of inf/users.xml (CFlashList says
// what a rule holds). The one place that finds the section: reading never adds it, saving
// creates it.

#include <pugixml.hpp>

namespace qv {

class CXMLWraper;
class CFlashList;

class CFlashRuleStore {
public:
    explicit CFlashRuleStore(CXMLWraper& users);

    // The list becomes what is stored (an empty list when the section is missing).
    void Load(CFlashList& list) const;
    // Replaces what is stored by the list; the section is created when missing and keeps its
    // own attributes.
    void Save(const CFlashList& list);

private:
    pugi::xml_node root_;
};

}  // namespace qv
