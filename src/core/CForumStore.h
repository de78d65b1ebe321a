#pragma once
// The game's forums the side panel lists, kept in the section `forums` of inf/common.xml (one
// element per forum with caption and n, its number on the forum host). Read only: the program
// never changes the list, and reading never adds the section. Texts are UTF-8.

#include <string>
#include <vector>

#include <pugixml.hpp>

namespace qv {

class CXMLWraper;

class CForumStore {
public:
    struct Forum {
        std::string caption;
        std::string number;
    };

    explicit CForumStore(const CXMLWraper& common);

    std::vector<Forum> Forums() const;

private:
    pugi::xml_node root_;
};

}  // namespace qv
