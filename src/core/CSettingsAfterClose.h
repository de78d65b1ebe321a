#pragma once
// What happens when the settings dialog closes, in order, without a window: the edited copy
// goes back into the program's settings, the zone weights are read, the settings are saved
// into the settings document, the subscribers of each changed option hear of it, and the chat
// tabs of the page get their options. The parts that reach windows or the proxy go through Host.

#include <array>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace qv {

class CXMLWraper;
class TMyRegistry;

class CSettingsAfterClose {
public:
    // What is not an option: the accounts and the blocked hosts the dialog edits. Everything
    // that uses an option follows it through that option's change notice.
    class Host {
    public:
        virtual ~Host() = default;
        // Quick-login menu, start page lists and status bar texts rebuilt (the accounts).
        virtual void RebuildLoginMenus() = 0;
        // The running proxy takes the blocked hosts written into the settings document.
        virtual void ApplyBlockedHosts() = 0;
        // Script (cp1251) for the main browser's top window.
        virtual void RunScript(const std::string& script) = 0;
    };

    struct Input {
        std::array<int, 5> strike{50, 50, 50, 50, 50};  // s1 ... s5 from the strike box
        std::array<int, 5> block{50, 50, 50, 50, 50};   // b1 ... b5 from the block box
        std::string blockedHosts;                        // the host text area, one host a line
    };

    // Copies edited into live (when they are different objects), then runs the steps. Returns
    // the names of the options that changed (their subscribers have been told).
    static std::vector<std::string> Run(TMyRegistry& live, TMyRegistry& edited, CXMLWraper& usersDocument, const Input& input,
                    Host& host);

    // settings/BlockedHosts rewritten: one `item` per line, trimmed, longer than 3 characters.
    static void WriteBlockedHosts(pugi::xml_node settings, const std::string& text);
    // The text area's content from settings/BlockedHosts: one child's text per line.
    static std::string BlockedHostsText(pugi::xml_node settings);
    // The three scripts of the chat tab options, in the order they run.
    static std::array<std::string, 3> ChatTabScripts(const TMyRegistry& settings);
    // "8080" rules: the port text as a number, 8080 when it is not one.
    static int PortOfText(const std::string& text);
};

}  // namespace qv
