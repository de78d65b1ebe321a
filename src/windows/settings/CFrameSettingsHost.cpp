#include "windows/settings/CFrameSettingsHost.h"

#include "pages/PageHandler.h"
#include "windows/IFrame.h"

namespace qv {

void CFrameSettingsHost::RebuildLoginMenus() { frame_.AccountsChanged(); }

void CFrameSettingsHost::ApplyBlockedHosts() { ApplyCacheSettings(); }

void CFrameSettingsHost::RunScript(const std::string& script) { frame_.RunScript(script); }

}  // namespace qv
