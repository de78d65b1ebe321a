#pragma once
// Fast byte-level search and edit primitives that the page rewriters run on whole pages.
// Positions here are 0-based indexes (npos = not found); the rewriters translate the
// 1-based positions of their rules into these. Searches use memmem, which is far faster
// than a character-by-character scan on 150 KB pages full of '<'.

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/Cp1251.h"

namespace qv::pageedit {

inline constexpr size_t npos = std::string::npos;

// The rewriters write their literal texts in UTF-8; they meet the page as Windows-1251.
inline std::string Cp(const char* utf8) { return Cp1251::FromUtf8(utf8); }

// First occurrence of pat that starts at index >= from; npos when none (or pat empty).
inline size_t Find(std::string_view s, std::string_view pat, size_t from = 0) {
    if (pat.empty() || from > s.size() || s.size() - from < pat.size()) return npos;
    const void* hit = ::memmem(s.data() + from, s.size() - from, pat.data(), pat.size());
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - s.data()) : npos;
}

inline bool Contains(std::string_view s, std::string_view pat) { return Find(s, pat) != npos; }

// Every occurrence of from replaced by to, left to right, without rescanning inserted text.
// One pass; the text is rebuilt only when there is a hit.
inline void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    size_t hit = Find(s, from);
    if (hit == npos) return;
    std::string out;
    out.reserve(s.size() + (to.size() > from.size() ? 4 * (to.size() - from.size()) + 64 : 0));
    size_t done = 0;
    while (hit != npos) {
        out.append(s, done, hit - done);
        out.append(to);
        done = hit + from.size();
        hit = Find(s, from, done);
    }
    out.append(s, done, npos);
    s.swap(out);
}

// Inserts t at index pos; a pos past the end appends (as a string insert that clamps).
inline void Insert(std::string& s, size_t pos, std::string_view t) {
    if (pos > s.size()) pos = s.size();
    s.insert(pos, t);
}

// Collects insertions at increasing positions of the original text and applies them in one
// pass, so a loop that inserts many times into a large page copies it only once.
class Splicer {
public:
    void Add(size_t pos, std::string text) { edits_.push_back({pos, std::move(text)}); }
    bool Empty() const { return edits_.empty(); }
    // Positions must be non-decreasing in the order added.
    void Apply(std::string& s) {
        if (edits_.empty()) return;
        size_t extra = 0;
        for (const auto& e : edits_) extra += e.text.size();
        std::string out;
        out.reserve(s.size() + extra);
        size_t done = 0;
        for (const auto& e : edits_) {
            size_t pos = e.pos > s.size() ? s.size() : e.pos;
            out.append(s, done, pos - done);
            out.append(e.text);
            done = pos;
        }
        out.append(s, done, npos);
        s.swap(out);
        edits_.clear();
    }

private:
    struct Edit {
        size_t pos;
        std::string text;
    };
    std::vector<Edit> edits_;
};

}  // namespace qv::pageedit
