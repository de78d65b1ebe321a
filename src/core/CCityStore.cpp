/*
 * Lists the element children of `cities`, skipping text and comments. An empty root or a missing
 * section gives an empty list.
 */
#include "core/CCityStore.h"

#include "core/CXMLWraper.h"

namespace qv {

CCityStore::CCityStore(const CXMLWraper& common) : root_(common.root) {}

std::vector<pugi::xml_node> CCityStore::Cities() const {
    std::vector<pugi::xml_node> out;
    if (!root_) return out;
    for (pugi::xml_node c : root_.child("cities").children())
        if (c.type() == pugi::node_element) out.push_back(c);
    return out;
}

}  // namespace qv
