/*
 * Implements the buffer's range, cut, insert and replace edits. Each one turns TextSearch's
 * 1-based positions (0 for not found) into the 0-based indices of std::string.
 */
#include "pages/CInfoParser.h"

namespace qv {

// Example: on "abcdef", Range(2, 5) copies three characters from position 2, giving "bcd". A to at
// or before from gives an empty text.
std::string CInfoParser::Range(std::size_t from, std::size_t to) const {
    if (to <= from) return {};
    return TextSearch::Copy(text_, static_cast<std::ptrdiff_t>(from), static_cast<std::ptrdiff_t>(to - from));
}

// CutBefore(3) on "abcdef" erases two characters and leaves "cdef". A pos past the end empties the
// text, because the count is clamped to the length.
void CInfoParser::CutBefore(std::size_t pos) {
    if (pos <= 1) return;
    text_.erase(0, std::min(pos - 1, text_.size()));
}

// Position 0 counts as 1, so CutFrom(0) empties the text. A pos past the end changes nothing.
void CInfoParser::CutFrom(std::size_t pos) {
    if (pos < 1) pos = 1;
    if (pos <= text_.size()) text_.erase(pos - 1);
}

bool CInfoParser::InsertAfter(std::string_view marker, std::string_view what, std::size_t offset) {
    const std::size_t p = Find(marker, offset);
    if (p == 0) return false;
    text_.insert(p - 1 + marker.size(), what);
    return true;
}

bool CInfoParser::InsertBefore(std::string_view marker, std::string_view what, std::size_t offset) {
    const std::size_t p = Find(marker, offset);
    if (p == 0) return false;
    text_.insert(p - 1, what);
    return true;
}

bool CInfoParser::ReplaceAll(std::string_view oldText, std::string_view newText) {
    if (oldText.empty() || text_.find(oldText) == std::string::npos) return false;
    text_ = TextReplace::ReplaceAll(text_, oldText, newText);
    return true;
}

bool CInfoParser::ReplaceFirst(std::string_view oldText, std::string_view newText, std::size_t offset) {
    const std::size_t p = Find(oldText, offset);
    if (p == 0) return false;
    text_.replace(p - 1, oldText.size(), newText);
    return true;
}

}  // namespace qv
