#include "windows/settings/CFrameSettingsHost.h"

#include "core/TQV.h"
#include "model/COnlineUsers.h"
#include "pages/PageHandler.h"
#include "windows/IFrame.h"

namespace qv {

void CFrameSettingsHost::RebuildLoginMenus() { frame_.AccountsChanged(); }

void CFrameSettingsHost::ApplyBlockedHosts() {
    ApplyCacheSettings(settings_, data_);
    // The online list's sort rules are edited on the same dialog: the list takes them now.
    ProgramOnlineUsers()->ReloadSettings(settings_, data_.usersDocument.root);
}

void CFrameSettingsHost::RunScript(const std::string& script) { frame_.RunScript(script); }

}  // namespace qv
