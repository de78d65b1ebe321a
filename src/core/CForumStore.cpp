/*
 * Lists the element children of `forums` in the common document as caption and number pairs, in
 * document order.
 */
#include "core/CForumStore.h"

#include "core/CXMLWraper.h"

namespace qv {

CForumStore::CForumStore(const CXMLWraper& common) : root_(common.root) {}

std::vector<CForumStore::Forum> CForumStore::Forums() const {
    std::vector<Forum> out;
    if (!root_) return out;
    for (pugi::xml_node f : root_.child("forums").children()) {
        if (f.type() != pugi::node_element) continue;
        // A missing attribute reads as an empty string.
        out.push_back({f.attribute("caption").value(), f.attribute("n").value()});
    }
    return out;
}

}  // namespace qv
