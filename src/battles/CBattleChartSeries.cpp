/*
 * Turns the diary's year/month/day element tree into dated day points. Days indexes every valid
 * day that holds a battle; Span reads the index's first and last keys. Series walks a day-number
 * range one calendar day at a time and fills each point found in the index from
 * CBattleDiary::TotalsOf and the day's battle elements.
 */
#include "battles/CBattleChartSeries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "battles/CBattleDiary.h"

namespace qv {

namespace {
// Only a strict decimal id in 0..100000 is read. An absent, empty, partly numeric or out-of-range
// attribute gives -1, which Date::Valid rejects.
int IdOf(pugi::xml_node n) {
    const char* text = n.attribute("id").value();
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return (end == text || *end != '\0' || v < 0 || v > 100000) ? -1 : static_cast<int>(v);
}

// Every day element of the diary by its date.
std::map<CBattleChartSeries::Date, pugi::xml_node> Days(pugi::xml_node root) {
    std::map<CBattleChartSeries::Date, pugi::xml_node> days;
    for (pugi::xml_node y : root.children("year"))
        for (pugi::xml_node m : y.children("month"))
            for (pugi::xml_node d : m.children("day")) {
                const CBattleChartSeries::Date date{IdOf(y), IdOf(m), IdOf(d)};
                // Days without a battle element are left out. A date seen twice keeps its first
                // element, because emplace does not overwrite.
                if (date.Valid() && d.child("battle")) days.emplace(date, d);
            }
    return days;
}
}  // namespace

// Example: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080, and 4*146097 + 135080
// - 719468 = 0.
long CBattleChartSeries::Date::DayNumber() const {
    // Days from civil (H. Hinnant's algorithm).
    const int y = year - (month <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CBattleChartSeries::Date CBattleChartSeries::Date::FromDayNumber(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

bool CBattleChartSeries::Date::Valid() const {
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    // The day's upper bound is checked only by the round trip: 31.04 maps to the day number of
    // 01.05 and comes back as that date, so the comparison fails.
    return FromDayNumber(DayNumber()) == *this;  // rejects 31.04, 29.02 of common years
}

std::string CBattleChartSeries::Date::Text() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", day, month, year);
    return buf;
}

bool CBattleChartSeries::Span(pugi::xml_node root, Date& first, Date& last) {
    const auto days = Days(root);
    if (days.empty()) return false;
    // The map is ordered by Date's member-wise comparison (year, then month, then day), so its
    // first and last keys are the earliest and latest days.
    first = days.begin()->first;
    last = days.rbegin()->first;
    return true;
}

std::vector<CBattleChartSeries::Day> CBattleChartSeries::Series(pugi::xml_node root, Date from, Date to) {
    std::vector<Day> out;
    if (!from.Valid() || !to.Valid() || to < from) return out;
    const auto days = Days(root);
    const long start = from.DayNumber();
    // Example: from 01.01.2000 to any date more than 3659 days later, the series ends at start +
    // 3659.
    const long end = std::min(to.DayNumber(), start + kMaxDays - 1);
    out.reserve(static_cast<size_t>(end - start + 1));
    for (long n = start; n <= end; ++n) {
        Day point;
        point.date = Date::FromDayNumber(n);
        auto it = days.find(point.date);
        if (it != days.end()) {
            const CBattleDiary::Totals t = CBattleDiary::TotalsOf(it->second);
            point.wins = t.wins;
            point.losses = t.losses;
            point.expa = t.expa;
            point.damage = t.damage;
            int finished = 0, open = 0;
            for (pugi::xml_node b : it->second.children("battle")) {
                const std::string win = b.attribute("win").value();
                // A battle whose win attribute is "-" or empty counts as running; any other value
                // counts as finished.
                ++(win == "-" || win.empty() ? open : finished);
            }
            // Finished battles beyond the totals' wins and losses are draws, held at zero when the
            // totals count more.
            point.draws = std::max(0, finished - t.wins - t.losses);
            point.running = open;
        }
        out.push_back(point);
    }
    return out;
}

}  // namespace qv
