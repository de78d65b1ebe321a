#include "core/CSettingsAfterClose.h"

#include <charconv>
#include <sstream>

#include "core/CSettingsCopy.h"
#include "core/CXMLWraper.h"
#include "core/TMyRegistry.h"

namespace qv {

namespace {
std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}
const char* Bool(int v) { return v != 0 ? "true;" : "false;"; }
}  // namespace

int CSettingsAfterClose::PortOfText(const std::string& text) {
    const std::string t = Trim(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return 8080;
    return value;
}

void CSettingsAfterClose::WriteBlockedHosts(pugi::xml_node settings, const std::string& text) {
    pugi::xml_node hosts = settings.child("BlockedHosts");
    if (!hosts) hosts = settings.append_child("BlockedHosts");
    while (pugi::xml_node c = hosts.first_child()) hosts.remove_child(c);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (line.size() > 3) hosts.append_child("item").text().set(line.c_str());
    }
}

std::string CSettingsAfterClose::BlockedHostsText(pugi::xml_node settings) {
    std::string out;
    for (pugi::xml_node c : settings.child("BlockedHosts").children()) {
        if (!out.empty()) out += '\n';
        out += c.text().get();
    }
    return out;
}

std::array<std::string, 3> CSettingsAfterClose::ChatTabScripts(const TMyRegistry& s) {
    return {std::string("if(top.QV)top.QV.ChatTabs.clearTabOnClose=") + Bool(s.clearOnClose),
            std::string("if(top.QV)top.QV.chatStore=") + Bool(s.StoreOnMove),
            std::string("if(top.QV)top.QV.ChatTabs.tabsHasClear=") + Bool(s.AddTabClear) +
                "if(top.QV)top.QV.ChatTabs.tabsClearConfirm=" + Bool(s.TabClearConfirm ? 1 : 0)};
}

void CSettingsAfterClose::Run(TMyRegistry& live, TMyRegistry& edited, CXMLWraper& usersDocument,
                              const Input& input, Host& host) {
    const bool upstreamChanged = live.proxyEnabled != edited.proxyEnabled ||
                                 (edited.proxyEnabled &&
                                  (live.proxyHost != edited.proxyHost || live.proxyPort != edited.proxyPort));
    CSettingsCopy::Copy(edited, live);
    // 1. The weights of the two boxes.
    int* strike[] = {&live.s1, &live.s2, &live.s3, &live.s4, &live.s5};
    int* block[] = {&live.b1, &live.b2, &live.b3, &live.b4, &live.b5};
    for (size_t i = 0; i < 5; ++i) {
        *strike[i] = input.strike[i];
        *block[i] = input.block[i];
    }
    // 2. Into the settings document.
    live.Save(usersDocument);
    // 3. and 4.
    host.ApplyZWindow();
    host.SetProgramName(live.progName);
    // 5. The blocked hosts.
    if (usersDocument.root) {
        pugi::xml_node settings = usersDocument.root.child("settings");
        if (!settings) settings = usersDocument.root.append_child("settings");
        WriteBlockedHosts(settings, input.blockedHosts);
    }
    // 6. and 7.
    host.SetDisplayActions(live.showImages != 0, live.showVideos != 0, live.playSounds != 0, live.playAnimations != 0);
    host.RebuildLoginAndStatus();
    // 8. The running proxy (after 5, so that it sees the new hosts).
    host.ApplyToProxy(upstreamChanged);
    // 9. The chat tabs of the page.
    for (const std::string& script : ChatTabScripts(live)) host.RunScript(script);
}

}  // namespace qv
