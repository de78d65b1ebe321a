#pragma once
// Which characters of the online list are shown: the filter and the dialog that sets it.

#include "model/ONLINEPERS.h"

#include <string>
#include <string_view>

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

class COnlineFilter {
public:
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
};

}  // namespace qv
