/*
 * Decides whether one parsed online entry is shown, and turns the filter dialog's state into
 * filter settings. PassesFilter runs the alignment, injury and level tests in that order and
 * rejects at the first test that fails. FilterFromDialog starts from the current filter, reads the
 * level edit through ReadFilterLevels, and maps each checked box to a setting and each clear box
 * to -1.
 */
#include "model/COnlineFilter.h"

#include "core/text/TextNumbers.h"
#include "core/text/TextSearch.h"

namespace qv {

bool COnlineFilter::PassesFilter(const ONLINEPERS& e, const OnlineFilter& f) {
    if (!f.FilterEnabled) return true;
    const float a = e.Align;
    // Only categories 1 to 6 test Align; -1, 0 and any other value skip this test. For example,
    // Align 1.5 passes category 1 but fails category 2, which wants exactly 7.
    switch (f.FilterAlign) {
        case 1:
            if (!(a >= 1 && a < 2)) return false;
            break;
        case 2:
            if (a != 7) return false;
            break;
        case 3:
            // The dark alignments: 3 (inclusive) to 4 (exclusive), the complement of 4.
            if (!(a >= 3 && a < 4)) return false;
            break;
        case 4:
            if (a >= 3 && a < 4) return false;
            break;
        case 5:
            if (a != 50) return false;
            break;
        case 6:
            if (a != 2) return false;
            break;
        default:
            break;
    }
    // Only a positive FilterTravma asks for an injury, so -1 and 0 let every entry through.
    if (f.FilterTravma > 0 && e.Travma == 0) return false;
    // The minimum test runs whenever either bound is set. With the minimum at -1, it rejects only
    // levels below -1. With the filter at 0 and 21, level 25 fails the maximum test.
    if (f.FilterMinLevel > -1 || f.FilterMaxLevel > -1) {
        if (static_cast<int>(e.Level) < f.FilterMinLevel) return false;
        if (f.FilterMaxLevel > -1 && static_cast<int>(e.Level) > f.FilterMaxLevel) return false;
    }
    return true;
}

// low and high are in-out: "5-10" sets 5 and 10, while "x-10" leaves both at the caller's values.
void COnlineFilter::ReadFilterLevels(std::string_view text, int& low, int& high) {
    const std::string t = TextSearch::Trim(text);
    const std::size_t dash = t.find('-');
    const std::string left = dash == std::string::npos ? t : t.substr(0, dash);
    const std::string right = dash == std::string::npos ? std::string() : t.substr(dash + 1);
    int v = 0;
    if (!TextNumbers::StrictInt(left, v)) return;
    low = v;
    if (!TextNumbers::StrictInt(right, v)) return;
    high = v;
}

OnlineFilter COnlineFilter::FilterFromDialog(const OnlineFilterDialog& dialog, const OnlineFilter& current, int low,
                                            int high) {
    OnlineFilter f = current;
    if (!dialog.filterOn) {
        f.FilterEnabled = false;
        return f;
    }
    ReadFilterLevels(dialog.levelText, low, high);  // OK reads the edit once more
    f.FilterEnabled = true;
    // The 0-based drop-down index maps onto PassesFilter's categories, so index 2 becomes
    // FilterAlign 3.
    f.FilterAlign = dialog.category ? dialog.categoryIndex + 1 : -1;
    f.FilterTravma = dialog.injury ? 1 : -1;
    f.FilterMinLevel = dialog.levels ? low : -1;
    f.FilterMaxLevel = dialog.levels ? high : -1;
    return f;
}

}  // namespace qv
