/*
 * Binds the quick phrases to the chatqwords section of the users document. Load passes a null node
 * when the root or section is missing; Save writes only when TQV::Section returns a section.
 */
#include "chat/CPhraseStore.h"

#include "chat/CQuickPhrases.h"
#include "core/CXMLWraper.h"
#include "core/TQV.h"

namespace qv {

namespace {
constexpr const char* kSection = "chatqwords";
}  // namespace

CPhraseStore::CPhraseStore(CXMLWraper& users) : root_(users.root) {}

void CPhraseStore::Load(CQuickPhrases& list) const { list.Load(root_ ? root_.child(kSection) : pugi::xml_node()); }

void CPhraseStore::Save(const CQuickPhrases& list) {
    if (pugi::xml_node section = TQV::Section(root_, kSection)) list.Save(section);
}

}  // namespace qv
