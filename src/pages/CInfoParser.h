#pragma once
// The text buffer that page and log parsing works on: one game text (Windows-1251 bytes) with
// find, cut, insert and replace operations. Positions follow TextSearch: 1-based, 0 means
// "not found"; a search offset o starts at 1-based position o + 1.

#include "core/text/TextReplace.h"
#include "core/text/TextSearch.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

class CInfoParser {
public:
    CInfoParser() = default;
    explicit CInfoParser(std::string text) : text_(std::move(text)) {}

    const std::string& Text() const { return text_; }
    std::string& Text() { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    std::string TakeText() { return std::move(text_); }
    std::size_t Length() const { return text_.size(); }
    bool Empty() const { return text_.empty(); }
    void Clear() { text_.clear(); }
    // The byte at 1-based pos; NUL outside the text.
    char At(std::size_t pos) const { return pos >= 1 && pos <= text_.size() ? text_[pos - 1] : '\0'; }

    // ---- find ------------------------------------------------------------------------------
    std::size_t Find(std::string_view pattern, std::size_t offset = 0) const {
        return TextSearch::FindFrom(text_, pattern, offset);
    }
    std::size_t FindLast(std::string_view pattern) const { return TextSearch::FindLast(text_, pattern); }
    std::size_t FindAny(std::string_view set, std::size_t offset = 0) const {
        return TextSearch::FindAnyFrom(text_, set, offset);
    }
    bool Contains(std::string_view pattern) const { return Find(pattern) != 0; }
    // Find starting exactly at 1-based position pos (the character at pos included).
    std::size_t FindAt(std::string_view pattern, std::size_t pos) const {
        return Find(pattern, pos >= 1 ? pos - 1 : 0);
    }

    // ---- read ------------------------------------------------------------------------------
    std::string Copy(std::ptrdiff_t pos, std::ptrdiff_t count) const { return TextSearch::Copy(text_, pos, count); }
    // Characters from 1-based from up to 1-based to (exclusive).
    std::string Range(std::size_t from, std::size_t to) const;
    std::string Between(std::string_view start, std::string_view end) const {
        return TextSearch::TextBetween(text_, start, end);
    }
    void CollectBetween(std::string_view start, std::string_view end, TextList& list, bool clear = true) const {
        TextSearch::CollectBetween(text_, start, end, list, clear);
    }

    // ---- cut, insert, replace ----------------------------------------------------------------
    // Deletes count characters at 1-based pos (nothing when pos is outside the text).
    void Cut(std::ptrdiff_t pos, std::ptrdiff_t count) { TextSearch::Delete(text_, pos, count); }
    // Deletes everything before 1-based pos / from 1-based pos on.
    void CutBefore(std::size_t pos);
    void CutFrom(std::size_t pos);
    // Inserts so that what starts at 1-based pos (clamped to 1 ... length + 1).
    void Insert(std::ptrdiff_t pos, std::string_view what) { TextSearch::Insert(text_, pos, what); }
    // Inserts just after the first occurrence of marker found from offset; false when none.
    bool InsertAfter(std::string_view marker, std::string_view what, std::size_t offset = 0);
    // Inserts just before the first occurrence of marker found from offset; false when none.
    bool InsertBefore(std::string_view marker, std::string_view what, std::size_t offset = 0);
    void Append(std::string_view what) { text_.append(what); }
    // Deletes count characters at pos, then inserts newText there.
    void Replace(std::ptrdiff_t pos, std::ptrdiff_t count, std::string_view newText) {
        text_ = TextReplace::ReplaceRange(text_, pos, count, newText);
    }
    // Every occurrence, left to right, inserted text not rescanned. Returns true when any.
    bool ReplaceAll(std::string_view oldText, std::string_view newText);
    // The first occurrence found from offset; false when none.
    bool ReplaceFirst(std::string_view oldText, std::string_view newText, std::size_t offset = 0);
    void ReplaceSpan(std::string_view start, std::string_view end, std::string_view replacement) {
        text_ = TextReplace::ReplaceSpan(text_, start, end, replacement);
    }

private:
    std::string text_;
};

}  // namespace qv
