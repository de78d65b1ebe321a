#include "windows/settings/CFrameSettingsHost.h"

#include "core/TMyRegistry.h"
#include "core/net/HttpSession.h"
#include "pages/PageHandler.h"
#include "vantwire.h"
#include "windows/IFrame.h"

namespace qv {

void CFrameSettingsHost::RebuildLoginAndStatus() { frame_.SettingsChanged(); }

void CFrameSettingsHost::ApplyToProxy(bool upstreamChanged) {
    ApplyCacheSettings();
    if (!upstreamChanged) return;
    // Only on a change: a route set outside the settings (the demo site's) stays otherwise.
    if (live_.proxyEnabled)
        QV_SetUpstreamProxy(live_.proxyHost.c_str(), live_.proxyPort);
    else
        QV_SetUpstreamProxy(nullptr, 0);
    HttpSession::Open().ApplySettings(live_);
}

void CFrameSettingsHost::RunScript(const std::string& script) { frame_.RunScript(script); }

}  // namespace qv
