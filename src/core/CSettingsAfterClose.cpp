/*
 * Applies the settings of a closed dialog. Run copies the edited settings into the live ones, sets
 * the zone weights, saves, and rewrites the blocked hosts. It then asks Host to rebuild the menus
 * and reload the proxy, notifies each changed option, and sends the chat tab scripts. The helpers
 * convert between the hosts text area and its XML, and read the port text.
 */
#include "core/CSettingsAfterClose.h"

#include <charconv>
#include <sstream>

#include "core/COptionTable.h"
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
// The trailing ';' lets scripts be joined, as the third chat tab script does.
const char* Bool(int v) { return v != 0 ? "true;" : "false;"; }
}  // namespace

int CSettingsAfterClose::PortOfText(const std::string& text) {
    const std::string t = Trim(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Whitespace around the number is allowed, but no other extra text is. " 3128 " gives 3128,
    // while "80x", "" or an out-of-range value gives 8080.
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
        // Trim also strips '\r', so CRLF text works. "a.b" (3 characters) is dropped, while "ab.c"
        // is kept.
        line = Trim(line);
        if (line.size() > 3) hosts.append_child("item").text().set(line.c_str());
    }
}

std::string CSettingsAfterClose::BlockedHostsText(pugi::xml_node settings) {
    std::string out;
    for (pugi::xml_node c : settings.child("BlockedHosts").children()) {
        // Lines are joined by '\n', with no trailing newline.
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

std::vector<std::string> CSettingsAfterClose::Run(TMyRegistry& live, TMyRegistry& edited, CXMLWraper& usersDocument,
                                                  const Input& input, Host& host) {
    std::vector<std::string> before;
    // Each option's text is taken before the copy, so it can be compared with the text after it.
    for (const COptionRow& row : COptionTable::Rows()) before.push_back(COptionTable::Text(live, row));
    CSettingsCopy::Copy(edited, live);
    // 1. The weights of the two boxes.
    int* strike[] = {&live.s1, &live.s2, &live.s3, &live.s4, &live.s5};
    int* block[] = {&live.b1, &live.b2, &live.b3, &live.b4, &live.b5};
    // The weights are set after the copy, so the copy cannot overwrite them.
    for (size_t i = 0; i < 5; ++i) {
        *strike[i] = input.strike[i];
        *block[i] = input.block[i];
    }
    // 2. Into the settings document.
    live.Save(usersDocument);
    // 3. The blocked hosts.
    if (usersDocument.root) {
        pugi::xml_node settings = usersDocument.root.child("settings");
        if (!settings) settings = usersDocument.root.append_child("settings");
        WriteBlockedHosts(settings, input.blockedHosts);
    }
    // 4. The accounts, then the running proxy (after 3, so that it sees the new hosts).
    host.RebuildLoginMenus();
    host.ApplyBlockedHosts();
    // 5. Each changed option's subscribers: the title and icon, the display switches, the
    // upstream proxy and the cache, the Z-window …
    std::vector<std::string> changed;
    const auto& rows = COptionTable::Rows();
    // Fixed rows are never reported, even when their text differs.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].kind != OptionKind::Fixed && COptionTable::Text(live, rows[i]) != before[i])
            changed.push_back(rows[i].Name());
    live.Notices().Notify(changed);
    // 6. The chat tabs of the page.
    for (const std::string& script : ChatTabScripts(live)) host.RunScript(script);
    return changed;
}

}  // namespace qv
