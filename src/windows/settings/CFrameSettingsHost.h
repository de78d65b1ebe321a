#pragma once
// The program's side of closing the settings dialog: the frame rebuilds what it shows from the
// settings (title, tray hint, display actions, login menu, status bar, Z-window), the running
// proxy takes the cache folder, caching switch, blocked hosts and upstream proxy, and the main
// browser runs the chat tab scripts.

#include "core/CSettingsAfterClose.h"

namespace qv {

class IFrame;
class TMyRegistry;

class CFrameSettingsHost : public CSettingsAfterClose::Host {
public:
    CFrameSettingsHost(IFrame& frame, TMyRegistry& live) : frame_(frame), live_(live) {}

    // The frame applies these in SettingsChanged (called once, at RebuildLoginAndStatus).
    void ApplyZWindow() override {}
    void SetProgramName(const std::string&) override {}
    void SetDisplayActions(bool, bool, bool, bool) override {}
    void RebuildLoginAndStatus() override;
    void ApplyToProxy(bool upstreamChanged) override;
    void RunScript(const std::string& script) override;

private:
    IFrame& frame_;
    TMyRegistry& live_;
};

}  // namespace qv
