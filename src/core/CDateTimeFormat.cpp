/*
 * Formats a broken-down time by scanning a pattern left to right. Each run of a letter is matched
 * in either case and turned into one token: day, month, year, hour, minute, second, or the
 * composite t and c. Any byte that is not part of a token is copied unchanged. The composite
 * tokens call Format on fixed sub-patterns. FormatLocal first converts seconds to local time and
 * then follows the same path.
 */
#include "core/CDateTimeFormat.h"

#include <algorithm>
#include <cstdio>

namespace qv {

namespace {

// Indexed by the clamped tm_mon, with January at 0.
constexpr const char* kShortMonths[12] = {"янв", "фев", "мар", "апр", "мая", "июн",
                                          "июл", "авг", "сен", "окт", "ноя", "дек"};
constexpr const char* kLongMonths[12] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                         "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

// Writes value in decimal, padded with a zero to two digits when asked; 16 bytes hold any int with
// its sign and terminator.
std::string Number(int value, bool twoDigits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, twoDigits ? "%02d" : "%d", value);
    return buf;
}

// Lowers ASCII only, so pattern letters match in either case while bytes of UTF-8 text fall
// through to the default branch.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// How many times c repeats from position i (case-insensitive).
std::size_t Run(std::string_view p, std::size_t i, char c) {
    std::size_t n = 0;
    while (i + n < p.size() && Lower(p[i + n]) == c) ++n;
    return n;
}

}  // namespace

// Built once on the first call and returned by reference, so every caller gets the same nine
// strings in the same order.
const std::vector<std::string>& CDateTimeFormat::Patterns() {
    static const std::vector<std::string> patterns = {"c",           "dd.mm.yy",   "dd.mm.yyyy",
                                                      "dd mmm yy",   "dd mmm yyyy", "dd mmmm yy",
                                                      "dd mmmm yyyy", "t",          "tt"};
    return patterns;
}

std::string CDateTimeFormat::Format(std::string_view p, const std::tm& tm) {
    std::string out;
    // An out-of-range tm_mon falls back to 0, so the month tables are never indexed outside 0..11.
    const int month = tm.tm_mon < 0 || tm.tm_mon > 11 ? 0 : tm.tm_mon;
    for (std::size_t i = 0; i < p.size();) {
        const char c = Lower(p[i]);
        // Quoted text is copied without its quotes; with no closing quote the rest of the pattern
        // is copied and i = p.size() + 1 ends the loop.
        if (p[i] == '"' || p[i] == '\'') {
            const std::size_t end = p.find(p[i], i + 1);
            const std::size_t stop = end == std::string_view::npos ? p.size() : end;
            out.append(p.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        const std::size_t n = Run(p, i, c);
        switch (c) {
            case 'd':
                // On day 5, "dd" gives "05" and "d" gives "5"; a run of three consumes two
                // letters, and the third starts a fresh token.
                out += Number(tm.tm_mday, n >= 2);
                i += std::min<std::size_t>(n, 2);
                continue;
            case 'm':
                // Four or more letters give the full name and consume four, three give the short
                // name, and one or two give the number 1..12.
                if (n >= 4) out += kLongMonths[month];
                else if (n == 3) out += kShortMonths[month];
                else out += Number(month + 1, n == 2);
                i += std::min<std::size_t>(n, 4);
                continue;
            case 'y':
                // tm_year counts from 1900, so 124 gives "2024" for yyyy and "24" for yy; a run of
                // three consumes only two letters.
                out += n >= 4 ? Number(tm.tm_year + 1900, false) : Number((tm.tm_year + 1900) % 100, true);
                i += n >= 4 ? 4 : std::min<std::size_t>(n, 2);
                continue;
            case 'h':
                out += Number(tm.tm_hour, n >= 2);
                i += std::min<std::size_t>(n, 2);
                continue;
            case 'n':
                out += Number(tm.tm_min, n >= 2);
                i += std::min<std::size_t>(n, 2);
                continue;
            case 's':
                out += Number(tm.tm_sec, n >= 2);
                i += std::min<std::size_t>(n, 2);
                continue;
            case 't':
                out += Format(n >= 2 ? "h:nn:ss" : "h:nn", tm);
                i += std::min<std::size_t>(n, 2);
                continue;
            case 'c':
                out += Format("dd.mm.yyyy", tm);
                // For 5 March 2024 09:07:00, "c" gives "05.03.2024 9:07:00"; at exactly 00:00:00
                // only the date is written.
                if (tm.tm_hour != 0 || tm.tm_min != 0 || tm.tm_sec != 0) out += " " + Format("h:nn:ss", tm);
                i += 1;
                continue;
            default:
                out += p[i];
                ++i;
        }
    }
    return out;
}

std::string CDateTimeFormat::FormatLocal(std::string_view pattern, std::time_t time) {
    std::tm tm{};
    // When localtime_r fails, the result is an empty string rather than a formatted zeroed time.
    if (!localtime_r(&time, &tm)) return {};
    return Format(pattern, tm);
}

}  // namespace qv
