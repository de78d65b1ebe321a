#pragma once
// Numbers and small values read from and written as game text.

#include <string>
#include <string_view>

namespace qv {

class TextNumbers {
public:
    // Lenient: "," counts as ".", the leading number is read ("2,5abc" gives 2.5); the default
    // when nothing can be read. A number out of range shows the warning box
    // "Cannot convert to float: <text>" and gives the default.
    static double ReadDecimal(std::string_view text, double defaultValue);
    // Strict integer (optional leading blanks, optional sign, digits, nothing else); false
    // when the text is not an integer or out of range.
    static bool StrictInt(std::string_view text, int& value);
    // Lenient integer in the manner of "%d": leading blanks skipped, the leading number read.
    static bool LenientInt(std::string_view text, int& value);
    // The trimmed text up to its first "/", read strictly; 0 when no "/" or not an integer.
    static int NumberBeforeSlash(std::string_view text);
    // The up to 5 characters after the first "/", read strictly; 0 when no "/" or not an integer.
    static int NumberAfterSlash(std::string_view text);
    // A level range "a-b", "a-", "-b" or "a"; default 0 and 21.
    static void ReadRange(std::string_view text, int& low, int& high);
    // A pseudo-random number in [0, 1) formatted with "%.10f".
    static std::string RandomText();
    static std::string LetterText(char c);
};

}  // namespace qv
