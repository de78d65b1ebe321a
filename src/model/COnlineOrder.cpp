/*
 * Builds sort rules from the OnlineList settings element and orders parsed online entries by them.
 * RulesFromNode picks enabled children by their position rank. CompareRules walks the rules in
 * that rank order. Sort lower-cases Login and Klan only when a Name or Clan rule needs them,
 * stable-sorts a vector of indices, then moves the entries into their new order.
 */
#include "model/COnlineOrder.h"

#include "core/Cp1251.h"
#include "model/COnlineCalls.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace qv {

namespace {

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Callers pass keys already lowered with Cp1251::Lower, so case is ignored; the order is by byte
// value, not by any locale.
int CompareLowered(std::string_view a, std::string_view b) {
    const int c = a.compare(b);  // bytes compare as unsigned char (char_traits<char>)
    return Sign(c);
}

// Align and Level pass a tie on to the next rule, but Name and Clan end the comparison even when
// equal. Rules ranked below a Name or Clan rule therefore never run: with rules Name then Level,
// two entries with the same lowered name compare 0 whatever their levels.
int CompareRules(const ONLINEPERS& a, const ONLINEPERS& b, const std::string& aName, const std::string& bName,
                 const std::string& aKlan, const std::string& bKlan, const std::vector<OnlineSortRule>& rules) {
    for (const OnlineSortRule& r : rules) {
        int c = 0;
        switch (r.kind) {
            case OnlineSortRule::Kind::Name:
                c = CompareLowered(aName, bName);
                return r.ascending ? c : -c;  // decides, equal included
            case OnlineSortRule::Kind::Clan:
                c = CompareLowered(aKlan, bKlan);
                return r.ascending ? c : -c;
            case OnlineSortRule::Kind::Align:
                c = a.Align < b.Align ? -1 : a.Align > b.Align ? 1 : 0;
                break;
            case OnlineSortRule::Kind::Level:
                c = a.Level < b.Level ? -1 : a.Level > b.Level ? 1 : 0;
                break;
        }
        if (c != 0) return r.ascending ? c : -c;
    }
    // This is reached with no rules or when every rule is an Align or Level tie, and Sort then
    // keeps the parse order.
    return 0;
}

// Any other text, including a missing attribute, counts as false.
bool AttrTrue(pugi::xml_attribute a) {
    const std::string v = a.value();
    return v == "True" || v == "true" || v == "TRUE" || v == "1" || v == "-1";
}

}  // namespace

std::vector<OnlineSortRule> COnlineOrder::RulesFromNode(pugi::xml_node onlineList) {
    std::vector<pugi::xml_node> enabled;
    for (pugi::xml_node c = onlineList.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && AttrTrue(c.attribute("enabled"))) enabled.push_back(c);
    std::vector<OnlineSortRule> rules;
    const int n = static_cast<int>(enabled.size());
    // A rank with no child at that position adds no rule. For example, enabled children at
    // positions 0, 2 and 5 give rules for ranks 0 and 2 only, because the ranks stop at n - 1 = 2.
    for (int k = 0; k < n; ++k) {
        for (pugi::xml_node c : enabled) {
            pugi::xml_attribute pos = c.attribute("position");
            int64_t v = 0;
            // A child whose position is missing or not a whole number never becomes a rule.
            if (!pos || !COnlineCalls::ReadWholeNumber(pos.value(), v) || v != k) continue;
            const std::string caption = c.attribute("caption").value();
            OnlineSortRule r;
            // A nonzero order means ascending; a missing order or 0 means descending.
            r.ascending = c.attribute("order").as_int(0) != 0;
            if (caption == "По имени")
                r.kind = OnlineSortRule::Kind::Name;
            else if (caption == "По клану")
                r.kind = OnlineSortRule::Kind::Clan;
            else if (caption == "По склонности")
                r.kind = OnlineSortRule::Kind::Align;
            else if (caption == "По уровню")
                r.kind = OnlineSortRule::Kind::Level;
            else
                break;  // an unknown caption: go on with the next rank
            rules.push_back(r);
            break;
        }
    }
    return rules;
}

// Lowers both keys on every call; Sort computes them once per entry instead.
int COnlineOrder::CompareEntries(const ONLINEPERS& a, const ONLINEPERS& b, const std::vector<OnlineSortRule>& rules) {
    return CompareRules(a, b, Cp1251::Lower(a.Login), Cp1251::Lower(b.Login), Cp1251::Lower(a.Klan),
                        Cp1251::Lower(b.Klan), rules);
}

void COnlineOrder::Sort(std::vector<ONLINEPERS>& list, const std::vector<OnlineSortRule>& rules) {
    if (rules.empty() || list.size() < 2) return;
    // Lower-case keys once per entry, not once per comparison.
    bool needName = false, needKlan = false;
    for (const auto& r : rules) {
        needName |= r.kind == OnlineSortRule::Kind::Name;
        needKlan |= r.kind == OnlineSortRule::Kind::Clan;
    }
    const std::size_t n = list.size();
    // An unused key vector stays empty and kNone is passed for it; CompareRules reads the name
    // keys only for a Name rule and the clan keys only for a Clan rule.
    std::vector<std::string> names(needName ? n : 0), klans(needKlan ? n : 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (needName) names[i] = Cp1251::Lower(list[i].Login);
        if (needKlan) klans[i] = Cp1251::Lower(list[i].Klan);
    }
    static const std::string kNone;
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Sorting indices keeps each precomputed key paired with its entry, and stable_sort leaves
    // ties in parse order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return CompareRules(list[x], list[y], needName ? names[x] : kNone, needName ? names[y] : kNone,
                            needKlan ? klans[x] : kNone, needKlan ? klans[y] : kNone, rules) < 0;
    });
    std::vector<ONLINEPERS> sorted;
    sorted.reserve(n);
    // Each index occurs once, so each entry is moved exactly once before the moved-from list is
    // replaced.
    for (std::size_t i : order) sorted.push_back(std::move(list[i]));
    list = std::move(sorted);
}

}  // namespace qv
