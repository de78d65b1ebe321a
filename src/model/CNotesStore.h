#pragma once
// The notebook, stored in the section `MyNotes` of inf/users.xml. The notebook (CNotesBook)
// edits the section in place, so the store hands it the section, created when missing.

#include <pugixml.hpp>

#include "model/CNotesBook.h"

namespace qv {

class CXMLWraper;

class CNotesStore {
public:
    explicit CNotesStore(CXMLWraper& users);

    // The notebook over the section (created when missing, with its first section).
    CNotesBook Book();
    // The section itself, for the notebook window, which keeps a notebook of its own.
    pugi::xml_node Section();

private:
    pugi::xml_node root_;
};

}  // namespace qv
