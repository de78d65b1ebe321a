#pragma once
// The player's own links, stored in the section `links` of inf/users.xml. The link tree
// (CLinkTree) edits the section in place, so the store hands it the section, created when
// missing; reading the links whole never adds the section.

#include <vector>

#include <pugixml.hpp>

#include "core/CLinkTree.h"

namespace qv {

class CXMLWraper;

class CLinkStore {
public:
    explicit CLinkStore(CXMLWraper& users);

    // The tree over the section (created when missing).
    CLinkTree Tree();
    // The stored links, nothing when there is no section.
    std::vector<CLinkTree::Item> Read() const;

private:
    pugi::xml_node root_;
};

}  // namespace qv
