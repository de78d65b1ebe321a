/*
 * Builds new strings from game text by substring replacement, by 1-based range edits, and by
 * stripping tag-like spans, NUL bytes or chosen edge characters. ReplaceSpan finds its span with
 * TextSearch's 1-based searches and then passes it to ReplaceAll. ReplaceRange edits a copy
 * through TextSearch's Delete and Insert, and the other functions work on the bytes directly. Each
 * function returns a new string and leaves its input unchanged.
 */
#include "core/text/TextReplace.h"

#include "core/text/TextSearch.h"

namespace qv {

std::string TextReplace::ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText) {
    // An empty oldText would match at every position without advancing, so the text comes back
    // unchanged instead.
    if (oldText.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    for (;;) {
        const std::size_t p = text.find(oldText, i);
        if (p == std::string_view::npos) break;
        out.append(text.substr(i, p - i));
        out.append(newText);
        // Scanning resumes after the whole match, so overlapping matches are not replaced: "aaa"
        // with "aa" replaced by "b" gives "ba".
        i = p + oldText.size();
    }
    out.append(text.substr(i));
    return out;
}

std::string TextReplace::ReplaceSpan(std::string_view text, std::string_view start, std::string_view end,
                                   std::string_view replacement) {
    const std::size_t s = TextSearch::FindFrom(text, start, 0);
    // FindFrom returns 0 for no start marker and also for an empty text or marker; in each of
    // these cases the text is returned as it is.
    if (s == 0) return std::string(text);
    // The end search starts at 0-based offset s + start.size(), so an end marker right after the
    // start marker is not found.
    const std::size_t e = TextSearch::FindFrom(text, end, s + start.size());
    if (e == 0) return std::string(text);
    // The span runs from the start marker's first character through the end marker's last. For
    // "x[a]y" with "[" and "]", s = 2, e = 4 and the count is 3, which gives "[a]".
    const std::string span = TextSearch::Copy(text, s, e + end.size() - s);
    // Every occurrence of that span is replaced, not only the one that was found.
    return ReplaceAll(text, span, replacement);
}

std::string TextReplace::ReplaceRange(std::string_view text, std::ptrdiff_t pos, std::ptrdiff_t count,
                                    std::string_view newText) {
    std::string out(text);
    // Delete ignores a pos outside 1 ... length, while Insert clamps pos, so a range past the end
    // only appends newText.
    TextSearch::Delete(out, pos, count);
    TextSearch::Insert(out, pos, newText);
    return out;
}

std::string TextReplace::StripTags(std::string_view text) {
    std::string out(text);
    for (int round = 0; round < 10000; ++round) {
        const std::size_t a = out.find('<');
        if (a == std::string::npos) break;
        // This is the first ">" in the whole string, not the first one after a.
        const std::size_t b = out.find('>');
        // A ">" missing or before the "<" deletes nothing, now or in any later round.
        if (b == std::string::npos || b < a) break;
        // The erase covers a through b inclusive, so "x<b>y" loses "<b>" and becomes "xy".
        out.erase(a, b - a + 1);
    }
    return out;
}

std::string TextReplace::StripNul(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\0') out += c;
    return out;
}

std::string TextReplace::TrimSet(std::string_view text, std::string_view set) {
    // Everything from the first NUL on is ignored, so the result never contains a NUL.
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    std::size_t b = 0, e = text.size();
    while (e > 0 && set.find(text[e - 1]) != std::string_view::npos) --e;
    while (b < e && set.find(text[b]) != std::string_view::npos) ++b;
    return std::string(text.substr(b, e - b));
}

}  // namespace qv
