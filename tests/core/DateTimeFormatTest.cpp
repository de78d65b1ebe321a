// The date form's patterns.
#include "core/CDateTimeFormat.h"

#include <gtest/gtest.h>

using qv::CDateTimeFormat;

namespace {

std::tm At(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return tm;
}

}  // namespace

TEST(DateTimeFormat, EveryPatternOfTheForm) {
    const std::tm t = At(2013, 1, 7, 9, 5, 3);
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {{"c", "07.01.2013 9:05:03"},
                 {"dd.mm.yy", "07.01.13"},
                 {"dd.mm.yyyy", "07.01.2013"},
                 {"dd mmm yy", "07 янв 13"},
                 {"dd mmm yyyy", "07 янв 2013"},
                 {"dd mmmm yy", "07 января 13"},
                 {"dd mmmm yyyy", "07 января 2013"},
                 {"t", "9:05"},
                 {"tt", "9:05:03"}};
    ASSERT_EQ(CDateTimeFormat::Patterns().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(CDateTimeFormat::Patterns()[i], cases[i].pattern);
        EXPECT_EQ(CDateTimeFormat::Format(cases[i].pattern, t), cases[i].text) << cases[i].pattern;
    }
}

TEST(DateTimeFormat, MonthsTwoDigitHoursQuotesAndMidnight) {
    EXPECT_EQ(CDateTimeFormat::Format("d mmmm, dd mmm", At(2020, 5, 1, 0, 0, 0)), "1 мая, 01 мая");
    EXPECT_EQ(CDateTimeFormat::Format("d mmmm", At(2020, 12, 31, 0, 0, 0)), "31 декабря");
    EXPECT_EQ(CDateTimeFormat::Format("hh:nn:ss", At(2020, 12, 31, 7, 8, 9)), "07:08:09");
    EXPECT_EQ(CDateTimeFormat::Format("'dd' dd \"mm\"", At(2020, 12, 31, 7, 8, 9)), "dd 31 mm");
    EXPECT_EQ(CDateTimeFormat::Format("c", At(2020, 12, 31, 0, 0, 0)), "31.12.2020");  // no time at midnight
}

TEST(DateTimeFormat, ScreenshotFileName) {
    EXPECT_EQ(CDateTimeFormat::Format("ddmmyy-hhnnss", At(2013, 3, 5, 14, 7, 9)), "050313-140709");
}
