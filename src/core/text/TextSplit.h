#pragma once
// Splitting game text into parts (position rules: see TextSearch.h).

#include "core/text/TextSearch.h"

#include <cstddef>
#include <string_view>

namespace qv {

class TextSplit {
public:
    // Splits at separator. A separator at position 1 is not seen; without keep the tail never
    // includes the text's last character (callers pass texts ending in a character to drop).
    // Parts not longer than the separator are dropped. With keep, parts keep their separator.
    static void SplitKeep(std::string_view text, std::string_view separator, TextList& list,
                          bool keep);
    // Like SplitKeep without keep and without the length filter: every part is appended.
    static void SplitAll(std::string_view text, std::string_view separator, TextList& list);
    // Splits at any character of set (found with FindAnyFrom); adjacent separators give empty
    // parts. maximum (0 = none) limits the number of parts; the rest goes into the last one.
    static void SplitAny(std::string_view text, std::string_view set, TextList& list,
                         std::size_t maximum = 0);
    // Non-empty tokens between delimiter characters (stopping at a NUL), each trimmed of
    // apostrophes and blanks at both ends.
    static void SplitTokens(std::string_view text, std::string_view delimiters, TextList& list);
};

}  // namespace qv
