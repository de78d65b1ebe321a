#pragma once
// The program's side of closing the settings dialog: the frame rebuilds what the accounts
// show, the running proxy takes the blocked hosts, and the main browser runs the chat tab
// scripts. The options themselves reach their users through their change notices.

#include "core/CSettingsAfterClose.h"

namespace qv {

class TMyRegistry;
class TQV;

class IFrame;

class CFrameSettingsHost : public CSettingsAfterClose::Host {
public:
    CFrameSettingsHost(IFrame& frame, TMyRegistry& settings, TQV& data)
        : frame_(frame), settings_(settings), data_(data) {}

    void RebuildLoginMenus() override;
    void ApplyBlockedHosts() override;
    void RunScript(const std::string& script) override;

private:
    IFrame& frame_;
    TMyRegistry& settings_;
    TQV& data_;
};

}  // namespace qv
