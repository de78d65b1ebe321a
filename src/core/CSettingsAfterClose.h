#pragma once
// What happens when the settings dialog closes, in order, without a window: the edited copy
// goes back into the program's settings, the zone weights are read, the settings are saved
// into the settings document, the program and the running proxy take them, and the chat tabs
// of the page get their options. The parts that reach windows or the proxy go through Host.

#include <array>
#include <string>

#include <pugixml.hpp>

namespace qv {

class CXMLWraper;
class TMyRegistry;

class CSettingsAfterClose {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // The Z-window applies its settings (when it exists).
        virtual void ApplyZWindow() = 0;
        // The application title and the tray icon's hint (UTF-8).
        virtual void SetProgramName(const std::string& name) = 0;
        // The check marks of the HTML display actions.
        virtual void SetDisplayActions(bool images, bool videos, bool sounds, bool animations) = 0;
        // Quick-login menu, start page lists and status bar texts rebuilt.
        virtual void RebuildLoginAndStatus() = 0;
        // The running proxy gets the cache folder, the caching switch and the blocked hosts;
        // upstreamChanged: the upstream proxy settings differ from before (new connections use
        // them).
        virtual void ApplyToProxy(bool upstreamChanged) = 0;
        // Script (cp1251) for the main browser's top window.
        virtual void RunScript(const std::string& script) = 0;
    };

    struct Input {
        std::array<int, 5> strike{50, 50, 50, 50, 50};  // s1 ... s5 from the strike box
        std::array<int, 5> block{50, 50, 50, 50, 50};   // b1 ... b5 from the block box
        std::string blockedHosts;                        // the host text area, one host a line
    };

    // Copies edited into live (when they are different objects), then runs the steps.
    static void Run(TMyRegistry& live, TMyRegistry& edited, CXMLWraper& usersDocument, const Input& input,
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
