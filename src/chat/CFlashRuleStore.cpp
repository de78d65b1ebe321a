/*
 * Binds the chat alert rules to the flashlist section of the users document. Load hands CFlashList
 * a null node when the root or section is missing; Save writes only when TQV::Section returns a
 * section.
 */
#include "chat/CFlashRuleStore.h"

#include "chat/CFlashList.h"
#include "core/CXMLWraper.h"
#include "core/TQV.h"

namespace qv {

namespace {
constexpr const char* kSection = "flashlist";
}  // namespace

// The root node is copied once here, so this store keeps reading and writing the root the document
// held at construction.
CFlashRuleStore::CFlashRuleStore(CXMLWraper& users) : root_(users.root) {}

void CFlashRuleStore::Load(CFlashList& list) const { list.Load(root_ ? root_.child(kSection) : pugi::xml_node()); }

void CFlashRuleStore::Save(const CFlashList& list) {
    if (pugi::xml_node section = TQV::Section(root_, kSection)) list.Save(section);
}

}  // namespace qv
