#include "pages/KeyboardLayout.h"

#include "core/Cp1251.h"
#include "core/text/TextReplace.h"
#include "core/text/TextSearch.h"

#include <algorithm>
#include <array>

namespace qv {

const std::string& KeyboardLayout::LatinKeys() {
    static const std::string keys =
        "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?";
    return keys;
}

const std::string& KeyboardLayout::RussianKeys() {
    static const std::string keys = Cp1251::FromUtf8(
        "ё1234567890-=йцукенгшщзхъ\\фывапролджэячсмитьбю.Ё!\"№;%:?*()_+ЙЦУКЕНГШЩЗХЪ/ФЫВАПРОЛДЖЭЯЧСМИТЬБЮ,");
    return keys;
}

namespace {

// from[i] -> to[i], the first place of a byte in from counting.
std::array<int, 256> BuildKeyMap(const std::string& from, const std::string& to) {
    std::array<int, 256> map;
    map.fill(-1);
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        auto& slot = map[static_cast<unsigned char>(from[i])];
        if (slot < 0) slot = static_cast<unsigned char>(to[i]);
    }
    return map;
}

// 1-based position of the "]" that closes the bracket opened by marker at 1-based m.
std::size_t ClosingBracket(std::string_view text, std::size_t m, std::size_t markerLen) {
    return TextSearch::FindFrom(text, "]", m + markerLen - 1);
}

}  // namespace

std::string KeyboardLayout::FixKeyboardLayout(std::string_view line) {
    static const std::array<int, 256> latinToRussian = BuildKeyMap(LatinKeys(), RussianKeys());
    static const std::array<int, 256> russianToLatin = BuildKeyMap(RussianKeys(), LatinKeys());

    // The fixed part: "private [name]" and/or "to [name]" at the front are left alone.
    std::size_t fixedEnd = 0;  // 1-based position of the last fixed character
    const std::size_t priv = TextSearch::FindFrom(line, "private [", 0);
    std::size_t searchFrom = 0;
    if (priv != 0) {
        const std::size_t close = ClosingBracket(line, priv, 9);
        fixedEnd = close != 0 ? close : priv + 8;
        searchFrom = fixedEnd;
    }
    const std::size_t to = TextSearch::FindFrom(line, "to [", searchFrom);
    if (to != 0) {
        const std::size_t close = ClosingBracket(line, to, 4);
        fixedEnd = close != 0 ? close : to + 3;
    }

    std::string out(line);
    unsigned char largest = 0;
    for (std::size_t i = fixedEnd; i < out.size(); ++i)
        largest = std::max(largest, static_cast<unsigned char>(out[i]));
    const auto& map = largest < 184 ? latinToRussian : russianToLatin;
    for (std::size_t i = fixedEnd; i < out.size(); ++i) {
        const int m = map[static_cast<unsigned char>(out[i])];
        if (m >= 0) out[i] = static_cast<char>(m);
    }
    return TextReplace::ReplaceAll(out, "'", "\\'");
}

}  // namespace qv
