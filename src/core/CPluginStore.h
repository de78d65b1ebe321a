#pragma once
// The plug-in list, stored in the section `plugins` of inf/users.xml (CPluginList says what an
// entry holds). The one place that finds the section: reading never adds it, saving creates it.

#include <pugixml.hpp>

namespace qv {

class CXMLWraper;
class CPluginList;

class CPluginStore {
public:
    explicit CPluginStore(CXMLWraper& users);

    // The list becomes what is stored (an empty list when the section is missing).
    void Load(CPluginList& list) const;
    // Replaces what is stored by the list; the section is created when missing and keeps its
    // own attributes.
    void Save(const CPluginList& list);

private:
    pugi::xml_node root_;
};

}  // namespace qv
