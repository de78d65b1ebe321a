#pragma once
// The characters of the chat's online frame: parsed from the page's block of wu calls
// (COnlineCalls), kept for the rest of the client, and, with sorting on, written back sorted
// (COnlineOrder) and filtered (COnlineFilter).
//
// ParseCalls runs on the proxy's thread while the main thread reads entries and changes the
// filter and sort settings: every member takes the object's lock. The sort rules and the
// sortEnabled switch are snapshots that the main thread refreshes (ReloadSettings) after the
// settings change, so the proxy's thread never reads the settings document.

#include "model/COnlineFilter.h"
#include "model/COnlineOrder.h"
#include "model/ONLINEPERS.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class TMyRegistry;

class COnlineUsers {
public:
    // Sorting on and no rules until ReloadSettings.
    COnlineUsers();

    // Clears the list, parses every wu call of block and returns RenderCalls() when sorting
    // is on, else block unchanged.
    std::string ParseCalls(std::string_view block);
    // Sorts the list and renders the calls that pass the filter; rebuilds NamesList.
    std::string RenderCalls();

    std::size_t Count() const;
    std::optional<ONLINEPERS> Entry(std::size_t index) const;
    std::vector<ONLINEPERS> Entries() const;
    // "a","b","c": every entry's Login in double quotes, filtered or not (after a render).
    std::string NamesList() const;

    void SetFilter(const OnlineFilter& filter);
    OnlineFilter Filter() const;
    void SetSortEnabled(bool on);
    bool SortEnabled() const;
    void SetSortRules(std::vector<OnlineSortRule> rules);
    // Main thread: sortEnabled from the settings, the rules from settings/OnlineList of the
    // users document (its document element usersRoot).
    void ReloadSettings(const TMyRegistry& settings, pugi::xml_node usersRoot);

private:
    std::string RenderLocked();

    mutable std::mutex mutex_;
    std::vector<ONLINEPERS> list_;
    std::string namesList_;
    OnlineFilter filter_;
    bool sortEnabled_ = true;
    std::vector<OnlineSortRule> rules_;
};

// The program's one online list, made at the first call. InstallProgramOnlineList makes its
// ParseCalls the parser of the chat page's block (SetOnlineBlockParser), so the client, the
// command-line tool and the benchmarks rewrite the block alike; the windows read it here.
std::shared_ptr<COnlineUsers> ProgramOnlineUsers();
void InstallProgramOnlineList();

}  // namespace qv
