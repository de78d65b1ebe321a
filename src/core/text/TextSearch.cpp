/*
 * Implements the 1-based position helpers that TextSplit and TextReplace build on: a clamped copy,
 * delete and insert, trimming, and searches that report 1-based positions with 0 for none.
 * FindAnyFrom, TextBetween and CollectBetween all rely on FindFrom, whose offset is 0-based. Each
 * of them adds a marker length to a 1-based position and passes the sum as that offset. Delete and
 * Insert change a caller's std::string in place; the other helpers return new values.
 */
#include "core/text/TextSearch.h"

namespace qv {

namespace {

// Every byte up to 32 counts as removable, including NUL and tab. Bytes above 127, such as cp1251
// letters, are kept because the byte is read unsigned.
bool IsBlankOrControl(unsigned char c) { return c <= 32; }

}  // namespace

std::string TextSearch::Copy(std::string_view text, std::ptrdiff_t pos, std::ptrdiff_t count) {
    if (pos < 1) pos = 1;
    const auto len = static_cast<std::ptrdiff_t>(text.size());
    if (pos > len || count <= 0) return {};
    // The count is cut to what is left from pos: Copy("hello", 4, 10) gives "lo".
    if (count > len - pos + 1) count = len - pos + 1;
    return std::string(text.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count)));
}

void TextSearch::Delete(std::string& text, std::ptrdiff_t pos, std::ptrdiff_t count) {
    const auto len = static_cast<std::ptrdiff_t>(text.size());
    // Unlike Copy and Insert, a pos below 1 does nothing here rather than counting as 1.
    if (pos < 1 || pos > len || count <= 0) return;
    if (count > len - pos + 1) count = len - pos + 1;
    text.erase(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count));
}

void TextSearch::Insert(std::string& text, std::ptrdiff_t pos, std::string_view what) {
    const auto len = static_cast<std::ptrdiff_t>(text.size());
    if (pos < 1) pos = 1;
    // The clamp makes pos = length + 1, or anything beyond it, append at the end.
    if (pos > len + 1) pos = len + 1;
    text.insert(static_cast<std::size_t>(pos - 1), what);
}

std::string TextSearch::Trim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlankOrControl(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && IsBlankOrControl(static_cast<unsigned char>(text[e - 1]))) --e;
    return std::string(text.substr(b, e - b));
}


std::size_t TextSearch::FindFrom(std::string_view text, std::string_view pattern, std::size_t offset) {
    // An offset at or past the end returns 0 before std::string_view::find is called.
    if (text.empty() || pattern.empty() || offset >= text.size()) return 0;
    const std::size_t p = text.find(pattern, offset);
    // The 0-based index becomes 1-based, so a match at the first character returns 1 and 0 stays
    // free to mean "not found".
    return p == std::string_view::npos ? 0 : p + 1;
}

std::size_t TextSearch::FindLast(std::string_view text, std::string_view pattern) {
    if (text.empty() || pattern.empty()) return 0;
    const std::size_t p = text.rfind(pattern);
    return p == std::string_view::npos ? 0 : p + 1;
}

std::size_t TextSearch::FindAnyFrom(std::string_view text, std::string_view set, std::size_t offset) {
    for (char c : set) {
        // Each character is searched on its own, and the loop stops at the first set character
        // that occurs at all, even if a later one occurs earlier in the text.
        const std::size_t p = FindFrom(text, std::string_view(&c, 1), offset);
        if (p != 0) return p;
    }
    return 0;
}

std::string TextSearch::TextBetween(std::string_view text, std::string_view start, std::string_view end) {
    if (text.empty() || start.empty() || end.empty()) return {};
    const std::size_t s = FindFrom(text, start, 0);
    if (s == 0) return {};
    const std::size_t from = s + start.size();  // 1-based position just after the start marker
    // Passing the 1-based position as a 0-based offset skips that character. In "a=(x)", s = 3 and
    // from = 4, so the search starts at index 4 and finds ")" at position 5.
    const std::size_t e = FindFrom(text, end, from);
    if (e == 0) return {};
    // from - 1 converts back to 0-based, and e - from counts the characters before the end marker,
    // giving "x" in that example.
    return std::string(text.substr(from - 1, e - from));
}

void TextSearch::CollectBetween(std::string_view text, std::string_view start, std::string_view end,
                               TextList& list, bool clear) {
    if (clear) {
        list.clear();
        // The reserve is made only when the list is cleared.
        list.reserve(8192);
    }
    std::size_t offset = 0;
    for (;;) {
        std::size_t d = FindFrom(text, start, offset);
        if (d == 0) return;
        // d is now the 1-based position just after the start marker, used as an offset below as in
        // TextBetween.
        d += start.size();
        const std::size_t c = FindFrom(text, end, d);
        if (c == 0) return;
        if (c > d) list.push_back(Trim(text.substr(d - 1, c - d)));
        // c + end.size() - 1 is the 0-based index just after the end marker, so the next start
        // marker is searched from there and no marker is used twice.
        offset = c + end.size() - 1;
    }
}

}  // namespace qv
