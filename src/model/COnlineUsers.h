#pragma once
// The characters of the chat's online frame: parsed from the page's block of wu calls, kept
// for the rest of the client, and, with sorting on, written back sorted and filtered.
//
// ParseCalls runs on the proxy's thread while the main thread reads entries and changes the
// filter and sort settings: every member takes the object's lock. The sort rules and the
// sortEnabled switch are snapshots that the main thread refreshes (ReloadSettings) after the
// settings change, so the proxy's thread never reads the settings document.

#include "model/ONLINEPERS.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace qv {

struct OnlineFilter {
    bool FilterEnabled = false;
    int FilterAlign = 0;       // -1 or 0 none; 1 ... 6 a category
    int FilterTravma = 0;      // 1 on, -1 off
    int FilterMinLevel = 0;    // -1 none
    int FilterMaxLevel = 0;    // -1 none
};

// What the filter dialog shows when OK is pressed.
struct OnlineFilterDialog {
    bool filterOn = false;      // the master box
    bool injury = false;        // the injury box
    bool levels = false;        // the level box
    std::string levelText = "0-21";
    bool category = false;      // the alignment category box
    int categoryIndex = 0;      // the drop-down's index (0-based)
};

// One sort criterion in rank order.
struct OnlineSortRule {
    enum class Kind { Name, Clan, Align, Level };
    Kind kind = Kind::Name;
    bool ascending = true;
};

class COnlineUsers {
public:
    static constexpr const char* kCallStart = "top.frames['activeusers'].wu(";

    // Takes sortEnabled and the sort rules from the process-wide settings and data module
    // when they exist (sorting on and no rules otherwise).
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
    // Main thread: sortEnabled from the settings object, the rules from settings/OnlineList
    // of the users document.
    void ReloadSettings();

    // The rules of an OnlineList element: for rank k = 0 ... n - 1 (n = enabled children),
    // the first enabled child whose position is k, when its caption is a known one.
    static std::vector<OnlineSortRule> RulesFromNode(pugi::xml_node onlineList);
    // Negative when a goes first.
    static int CompareEntries(const ONLINEPERS& a, const ONLINEPERS& b, const std::vector<OnlineSortRule>& rules);
    // True when the entry is shown under the filter (always when the filter is off).
    static bool PassesFilter(const ONLINEPERS& e, const OnlineFilter& filter);
    // The level edit of the filter dialog: trimmed, split at the first "-", the left part is
    // the lowest and the right part the highest level; reading stops at the first part that
    // is not a whole number, the values read so far stay.
    static void ReadFilterLevels(std::string_view text, int& low, int& high);
    // The filter after OK in the dialog: with the master box on, every setting from the
    // dialog (category index + 1 or -1, injury 1 or -1, the levels or -1 and -1); with it off
    // only FilterEnabled is cleared. low and high are the levels the edit has read so far.
    static OnlineFilter FilterFromDialog(const OnlineFilterDialog& dialog, const OnlineFilter& current, int low,
                                         int high);
    // Parses one call's argument text (between "(" and ")").
    static ONLINEPERS ParseEntry(std::string_view args);
    // The call text of one entry, ending with ");\n".
    static std::string RenderEntry(const ONLINEPERS& e);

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
