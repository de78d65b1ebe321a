#pragma once
// Date and time patterns of the notebook's date form, in the class library's notation, with
// Russian month names (UTF-8):
//   d dd       day without / with leading zero      m mm    month (number)
//   mmm mmmm   short / full month name (genitive)   yy yyyy year
//   h hh       hour                                 n nn    minute
//   s ss       second                               c       date "dd.mm.yyyy", then the time
//   t          short time "h:nn"                    tt      long time "h:nn:ss"
// "c" leaves the time out at midnight. Text in double or single quotes is copied; every other
// character is copied as it is.

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class CDateTimeFormat {
public:
    // The nine patterns the date form offers, in its order.
    static const std::vector<std::string>& Patterns();
    // The broken-down local time formatted with the pattern.
    static std::string Format(std::string_view pattern, const std::tm& time);
    // The same for a time in seconds since 1970, as local time.
    static std::string FormatLocal(std::string_view pattern, std::time_t time);
};

}  // namespace qv
