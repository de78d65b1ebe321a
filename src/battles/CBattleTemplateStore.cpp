/*
 * Gives one way to reach the template section under the users document's root. Reads go through
 * Reader, and Templates gets the section from TQV::Section.
 */
#include "battles/CBattleTemplateStore.h"

#include "core/CXMLWraper.h"
#include "core/TQV.h"

namespace qv {

namespace {
constexpr const char* kSection = "battleShablons";
}  // namespace

CBattleTemplateStore::CBattleTemplateStore(CXMLWraper& users) : root_(users.root) {}

CBattleTemplates CBattleTemplateStore::Reader() const {
    // A missing root or section yields a reader over an empty node, so Count gives 0 and Captions
    // gives an empty list.
    return CBattleTemplates(root_ ? root_.child(kSection) : pugi::xml_node());
}

int CBattleTemplateStore::Count() const { return Reader().Count(); }

std::vector<std::string> CBattleTemplateStore::Captions() const { return Reader().Captions(); }

BattleRequest CBattleTemplateStore::BuildRequest(int n, const std::string& session) const {
    return Reader().BuildRequest(n, session);
}

CBattleTemplates CBattleTemplateStore::Templates() { return CBattleTemplates(TQV::Section(root_, kSection)); }

}  // namespace qv
