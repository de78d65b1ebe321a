/*
 * Splits game text into a TextList, and each function clears the list first. SplitKeep and
 * SplitAll find a multi-character separator with FindFrom and cut parts with the 1-based Copy.
 * SplitAny cuts at single characters found by FindAnyFrom. SplitTokens scans delimiter runs byte
 * by byte and trims each token with TextReplace::TrimSet.
 */
#include "core/text/TextSplit.h"

#include "core/text/TextReplace.h"
#include "core/text/TextSearch.h"

namespace qv {

void TextSplit::SplitKeep(std::string_view text, std::string_view separator, TextList& list, bool keep) {
    list.clear();
    list.reserve(8192);
    const std::size_t sepLen = separator.size();
    const std::size_t len = text.size();
    std::size_t b = 1;
    // b is 1-based but passed as a 0-based offset, so the search begins at position b + 1; c is
    // the separator's 1-based start.
    while (std::size_t c = TextSearch::FindFrom(text, separator, b)) {
        if (keep) c += sepLen;
        // Only parts longer than the separator are kept: in "a,bc;" with ",", the part "a" (length
        // 1) is dropped.
        if (c - b > sepLen) list.push_back(TextSearch::Copy(text, b, c - b));
        b = keep ? c : c + sepLen;
    }
    if (b < len) {
        // Without keep, len - b stops one short of the end: for "a,bc;" b = 3 and n = 2, which
        // gives "bc" and drops ";".
        const std::size_t n = len - b + (keep ? sepLen : 0);
        if (n > sepLen) {
            std::string tail = TextSearch::Copy(text, b, n);
            // The count may run past the end (with keep); only what exists is kept.
            if (tail.size() > sepLen) list.push_back(std::move(tail));
        }
    }
}

void TextSplit::SplitAll(std::string_view text, std::string_view separator, TextList& list) {
    list.clear();
    const std::size_t len = text.size();
    std::size_t b = 1;
    while (std::size_t c = TextSearch::FindFrom(text, separator, b)) {
        list.push_back(TextSearch::Copy(text, b, c - b));
        b = c + separator.size();
    }
    // The tail also drops the last character, and b = len still pushes an empty part: "x,y;" gives
    // "x" and "y".
    if (len >= b) list.push_back(TextSearch::Copy(text, b, len - b));
}

void TextSplit::SplitAny(std::string_view text, std::string_view set, TextList& list, std::size_t maximum) {
    list.clear();
    std::size_t b = 1;  // 1-based start of the current part
    for (;;) {
        // The offset b - 1 makes the search begin at position b itself, unlike in SplitKeep.
        const std::size_t c = TextSearch::FindAnyFrom(text, set, b - 1);
        if (c == 0) break;
        list.push_back(TextSearch::Copy(text, b, c - b));
        b = c + 1;
        // Stopping with one part left to fill puts the rest of the text, separators included, into
        // the last part: maximum 2 on "a,b,c" gives "a" and "b,c".
        if (maximum != 0 && maximum == list.size() + 1) break;
    }
    // When the text ends in a separator, b = size + 1 and Copy returns an empty last part.
    if (b <= text.size() + 1) list.push_back(TextSearch::Copy(text, b, text.size() - b + 1));
}

void TextSplit::SplitTokens(std::string_view text, std::string_view delimiters, TextList& list) {
    list.clear();
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && delimiters.find(text[i]) != std::string_view::npos) ++i;
        const std::size_t b = i;
        while (i < text.size() && delimiters.find(text[i]) == std::string_view::npos) ++i;
        // A token made only of apostrophes and blanks is still pushed, as an empty string after
        // trimming.
        if (i > b) list.push_back(TextReplace::TrimSet(text.substr(b, i - b), "' "));
    }
}

}  // namespace qv
