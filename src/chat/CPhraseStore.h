#pragma once
// The chat's quick phrases, stored in the section `chatqwords` of inf/users.xml (CQuickPhrases
// says how missing ones are filled in). The one place that finds the section: reading never
// adds it, saving creates it.

#include <pugixml.hpp>

namespace qv {

class CXMLWraper;
class CQuickPhrases;

class CPhraseStore {
public:
    explicit CPhraseStore(CXMLWraper& users);

    // The list becomes what is stored (an empty list when the section is missing).
    void Load(CQuickPhrases& list) const;
    // Replaces what is stored by the list; the section is created when missing and keeps its
    // own attributes.
    void Save(const CQuickPhrases& list);

private:
    pugi::xml_node root_;
};

}  // namespace qv
