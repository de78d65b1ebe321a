/*
 * Hands other owners the users document's settings section and its OnlineList child. Both are
 * looked up through TQV::Section from the stored root.
 */
#include "core/CSettingsStore.h"

#include "core/CSettingsAfterClose.h"
#include "core/CXMLWraper.h"
#include "core/TQV.h"

namespace qv {

CSettingsStore::CSettingsStore(CXMLWraper& users) : root_(users.root) {}

pugi::xml_node CSettingsStore::Section() { return TQV::Section(root_, "settings"); }

std::string CSettingsStore::BlockedHostsText() { return CSettingsAfterClose::BlockedHostsText(Section()); }

pugi::xml_node CSettingsStore::OnlineList() { return TQV::Section(Section(), "OnlineList"); }

}  // namespace qv
