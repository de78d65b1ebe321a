#pragma once
// A chat line typed in the wrong keyboard layout, turned into the other one (Windows-1251).

#include <string>
#include <string_view>

namespace qv {

class KeyboardLayout {
public:
    // Converts the part after "private [...]" / "to [...]" between the Latin and the Russian
    // keyboard layout, then escapes every "'" in the whole line as "\'".
    static std::string FixKeyboardLayout(std::string_view line);
    // The two 94-character keyboard tables (Windows-1251), position by position the same key.
    static const std::string& LatinKeys();
    static const std::string& RussianKeys();
};

}  // namespace qv
