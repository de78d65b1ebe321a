#pragma once
// Replacing and stripping parts of game text (position rules: see TextSearch.h).

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

class TextReplace {
public:
    // Every occurrence of old replaced by new, left to right, inserted text not rescanned.
    static std::string ReplaceAll(std::string_view text, std::string_view oldText,
                                  std::string_view newText);
    // The span from the first start marker through the end of the next end marker (searched
    // as in TextSearch::TextBetween) is replaced, in every place it occurs, by replacement.
    static std::string ReplaceSpan(std::string_view text, std::string_view start,
                                   std::string_view end, std::string_view replacement);
    // Deletes count characters at 1-based pos, then inserts newText at pos.
    static std::string ReplaceRange(std::string_view text, std::ptrdiff_t pos,
                                    std::ptrdiff_t count, std::string_view newText);
    // Repeatedly deletes from the first "<" through the first ">" (at most 10000 rounds).
    static std::string StripTags(std::string_view text);
    static std::string StripNul(std::string_view text);
    // The text up to its first NUL with every character of set removed at both ends.
    static std::string TrimSet(std::string_view text, std::string_view set);
};

}  // namespace qv
