/*
 * Hands out the `links` section of the users document either as an editable CLinkTree or as items
 * read once.
 */
#include "core/CLinkStore.h"

#include "core/CXMLWraper.h"
#include "core/TQV.h"

namespace qv {

namespace {
constexpr const char* kSection = "links";
}  // namespace

CLinkStore::CLinkStore(CXMLWraper& users) : root_(users.root) {}

CLinkTree CLinkStore::Tree() { return CLinkTree(TQV::Section(root_, kSection)); }

std::vector<CLinkTree::Item> CLinkStore::Read() const {
    return CLinkTree(root_ ? root_.child(kSection) : pugi::xml_node()).Read();
}

}  // namespace qv
