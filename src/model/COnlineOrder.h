#pragma once
// The order of the online list: the sort rules the player set up and the comparison they make.

#include "model/ONLINEPERS.h"

#include <vector>

#include <pugixml.hpp>

namespace qv {

// One sort criterion in rank order.
struct OnlineSortRule {
    enum class Kind { Name, Clan, Align, Level };
    Kind kind = Kind::Name;
    bool ascending = true;
};

class COnlineOrder {
public:
    // The rules of an OnlineList element: for rank k = 0 ... n - 1 (n = enabled children),
    // the first enabled child whose position is k, when its caption is a known one.
    static std::vector<OnlineSortRule> RulesFromNode(pugi::xml_node onlineList);
    // Negative when a goes first.
    static int CompareEntries(const ONLINEPERS& a, const ONLINEPERS& b, const std::vector<OnlineSortRule>& rules);
    // Sorts list by rules, stable; entries that compare equal keep their order.
    static void Sort(std::vector<ONLINEPERS>& list, const std::vector<OnlineSortRule>& rules);
};

}  // namespace qv
