/*
 * Hands out the MyNotes section and notebooks over it, both obtained through TQV::Section on the
 * users root.
 */
#include "model/CNotesStore.h"

#include "core/CXMLWraper.h"
#include "core/TQV.h"

namespace qv {

namespace {
constexpr const char* kSection = "MyNotes";
}  // namespace

CNotesStore::CNotesStore(CXMLWraper& users) : root_(users.root) {}

pugi::xml_node CNotesStore::Section() { return TQV::Section(root_, kSection); }

CNotesBook CNotesStore::Book() { return CNotesBook(Section()); }

}  // namespace qv
