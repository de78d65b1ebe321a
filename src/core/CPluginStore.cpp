/*
 * Connects the plug-in list to the users document's root. It reads the list's section and writes
 * it back through TQV::Section.
 */
#include "core/CPluginStore.h"

#include "core/CPluginList.h"
#include "core/CXMLWraper.h"
#include "core/TQV.h"

namespace qv {

namespace {
constexpr const char* kSection = "plugins";
}  // namespace

CPluginStore::CPluginStore(CXMLWraper& users) : root_(users.root) {}

// A null root yields an empty node, which the list loads as empty.
void CPluginStore::Load(CPluginList& list) const { list.Load(root_ ? root_.child(kSection) : pugi::xml_node()); }

void CPluginStore::Save(const CPluginList& list) {
    if (pugi::xml_node section = TQV::Section(root_, kSection)) list.Save(section);
}

}  // namespace qv
