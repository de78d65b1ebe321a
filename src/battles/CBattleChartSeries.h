#pragma once
// The battle diary as series over days, for its charts: for every day of a range, the battles
// won, lost, drawn and without an outcome yet, and the experience and damage of the day, taken
// from the diary's own totals of that day (a battle without an outcome is no draw, but it is a
// battle of the day, so the counts agree with the experience and damage plotted beside them).
// Days without battles are zeros, so the series have one point per calendar day.

#include <string>
#include <vector>

#include <pugixml.hpp>

namespace qv {

class CBattleChartSeries {
public:
    struct Date {
        int year = 0, month = 0, day = 0;
        auto operator<=>(const Date&) const = default;
        // Days since 1970-01-01 (proleptic Gregorian).
        long DayNumber() const;
        static Date FromDayNumber(long days);
        bool Valid() const;
        std::string Text() const;  // "dd.mm.yyyy"
    };
    struct Day {
        Date date;
        int wins = 0, losses = 0, draws = 0, running = 0;
        long long expa = 0, damage = 0;
        int Battles() const { return wins + losses + draws + running; }
    };
    // A range is at most this many days (ten years); a longer one is cut at its end.
    static constexpr long kMaxDays = 3660;

    // The first and last day that hold a battle; false when the diary has none.
    static bool Span(pugi::xml_node root, Date& first, Date& last);
    // One point per day from..to (both included); empty when from is after to or invalid.
    static std::vector<Day> Series(pugi::xml_node root, Date from, Date to);
};

}  // namespace qv
