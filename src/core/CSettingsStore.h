#pragma once
// What the section `settings` of inf/users.xml keeps beside the options of the option table:
// the window's and the bars' places and the tool bar's buttons, the program password, the
// blocked hosts and the online list's sort rules. The option table reads and writes the
// options themselves; this store hands the other parts' owners the section, created when
// missing (as the options' save creates it anyway).

#include <string>

#include <pugixml.hpp>

#include "core/CProgramPassword.h"

namespace qv {

class CXMLWraper;

class CSettingsStore {
public:
    explicit CSettingsStore(CXMLWraper& users);

    // The section, for the window layout's readers and writers.
    pugi::xml_node Section();
    CProgramPassword ProgramPassword() { return CProgramPassword(Section()); }
    // The blocked hosts as the settings dialog shows them, one a line.
    std::string BlockedHostsText();
    // The online list's sort rules (`OnlineList`), created when missing.
    pugi::xml_node OnlineList();

private:
    pugi::xml_node root_;
};

}  // namespace qv
