#pragma once
// The game's cities, kept in the section `cities` of inf/common.xml (one element per city:
// caption, host, subHost, and pid for the cities the start page lists). Read only: the
// program never changes the list, and reading never adds the section. Texts are UTF-8.

#include <string>
#include <vector>

#include <pugixml.hpp>

namespace qv {

class CXMLWraper;

class CCityStore {
public:
    explicit CCityStore(const CXMLWraper& common);

    // The city elements in document order.
    std::vector<pugi::xml_node> Cities() const;

private:
    pugi::xml_node root_;
};

}  // namespace qv
