#pragma once
// Positions, extraction and search in game text: Windows-1251 bytes in std::string, one byte
// per character.
//
// Position rules shared by every text helper (TextSearch, TextSplit, TextReplace, ...):
//   - positions are 1-based, 0 means "not found";
//   - a start offset is 0-based: a search from offset o looks at the text from its
//     1-based position o + 1 on, so passing a 1-based position p as offset starts the
//     search at the character after p.
// Callers rely on the exact off-by-one behaviour documented on each helper.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

using TextList = std::vector<std::string>;

class TextSearch {
public:
    // ---- basic 1-based operations --------------------------------------------------------
    // Up to count characters from 1-based position pos (pos < 1 counts as 1; past the end: empty).
    static std::string Copy(std::string_view text, std::ptrdiff_t pos, std::ptrdiff_t count);
    // Deletes count characters at 1-based pos; nothing when pos is outside 1 ... length.
    static void Delete(std::string& text, std::ptrdiff_t pos, std::ptrdiff_t count);
    // Inserts so that the inserted text starts at 1-based pos (clamped to 1 ... length + 1).
    static void Insert(std::string& text, std::ptrdiff_t pos, std::string_view what);
    // Blanks and control characters (bytes 0 ... 32) removed at both ends.
    static std::string Trim(std::string_view text);

    // ---- search and extraction -----------------------------------------------------------
    // First occurrence of pattern starting at or after 1-based position offset + 1; 0 when
    // none, when the text or the pattern is empty.
    static std::size_t FindFrom(std::string_view text, std::string_view pattern,
                                std::size_t offset = 0);
    // Last occurrence; 0 when none.
    static std::size_t FindLast(std::string_view text, std::string_view pattern);
    // FindFrom with each character of set in the set's order; the first non-zero answer
    // (not the smallest position).
    static std::size_t FindAnyFrom(std::string_view text, std::string_view set,
                                   std::size_t offset = 0);
    // The text between the first start marker and the next end marker. The end marker is
    // searched from offset s + length(start), so it may not begin at the very first character
    // after the start marker: TextBetween("a=()", "(", ")") is empty.
    static std::string TextBetween(std::string_view text, std::string_view start,
                                   std::string_view end);
    // Every trimmed text between start and end markers, appended to list (cleared first when
    // clear is set). Empty parts are skipped before trimming.
    static void CollectBetween(std::string_view text, std::string_view start,
                               std::string_view end, TextList& list, bool clear);
};

}  // namespace qv
