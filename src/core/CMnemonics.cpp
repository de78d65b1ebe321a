#include "core/CMnemonics.h"

#include <algorithm>
#include <set>

#include "core/Utf8.h"

namespace qv {

namespace {

// Decodes well-formed UTF-8 (the captions are the program's own); a stray byte stands for itself.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + static_cast<size_t>(n) >= s.size()) {
            out.push_back(c);
            ++i;
            continue;
        }
        char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

std::string Encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) AppendUtf8(out, c);
    return out;
}

char32_t Lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;  // А ... Я
    if (c == 0x401) return 0x451;                 // Ё
    return c;
}

bool IsLetter(char32_t c) {
    c = Lower(c);
    return (c >= U'a' && c <= U'z') || (c >= 0x430 && c <= 0x44F) || c == 0x451;
}

// Position of the letter after a single "&", or npos.
size_t MarkAt(const std::u32string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != U'&') continue;
        if (text[i + 1] == U'&') {
            ++i;
            continue;
        }
        return i + 1;
    }
    return std::u32string::npos;
}

}  // namespace

char32_t CMnemonics::KeyOf(const std::string& caption) {
    const std::u32string text = Decode(caption);
    const size_t at = MarkAt(text);
    return at == std::u32string::npos ? 0 : Lower(text[at]);
}

std::string CMnemonics::WithRussianTwins(const std::string& latin) {
    // The Russian letter on each Latin letter's key (ЙЦУКЕН over QWERTY).
    static const char32_t twins[26] = {0x444, 0x438, 0x441, 0x432, 0x443, 0x430, 0x43F, 0x440, 0x448,
                                       0x43E, 0x43B, 0x434, 0x44C, 0x442, 0x449, 0x437, 0x439, 0x43A,
                                       0x44B, 0x435, 0x433, 0x43C, 0x446, 0x447, 0x43D, 0x44F};
    std::u32string out;
    for (char32_t c : Decode(latin)) {
        const char32_t l = Lower(c);
        if (l < U'a' || l > U'z') continue;
        out.push_back(l);
        out.push_back(twins[l - U'a']);
    }
    return Encode(out);
}

std::vector<std::string> CMnemonics::Assign(const std::vector<std::string>& captions, const std::string& reserved) {
    std::set<char32_t> taken;
    for (char32_t c : Decode(reserved)) taken.insert(Lower(c));
    // Keys the captions carry already are theirs.
    std::vector<std::u32string> texts;
    for (const std::string& caption : captions) {
        texts.push_back(Decode(caption));
        const size_t at = MarkAt(texts.back());
        if (at != std::u32string::npos) taken.insert(Lower(texts.back()[at]));
    }
    // Captions with fewer letters choose first, so that a short one is not left without a key
    // by longer ones that had other letters to take.
    std::vector<size_t> turn(texts.size());
    std::vector<size_t> letters(texts.size());
    for (size_t n = 0; n < texts.size(); ++n) {
        turn[n] = n;
        std::set<char32_t> distinct;
        for (char32_t c : texts[n])
            if (IsLetter(c)) distinct.insert(Lower(c));
        letters[n] = distinct.size();
    }
    std::stable_sort(turn.begin(), turn.end(), [&](size_t a, size_t b) { return letters[a] < letters[b]; });
    std::vector<std::string> out(captions);
    for (size_t n : turn) {
        std::u32string& text = texts[n];
        if (MarkAt(text) != std::u32string::npos || text.empty()) continue;
        // First the initials of the words, then any letter; in a Russian caption its Russian
        // letters first (a Latin key does nothing on the Russian layout).
        const bool russian = std::any_of(text.begin(), text.end(), [](char32_t c) { return IsLetter(c) && c >= 0x400; });
        std::vector<size_t> order;
        for (int pass = 0; pass < 4; ++pass) {
            const bool initials = pass % 2 == 0, ownScript = pass < 2;
            for (size_t i = 0; i < text.size(); ++i) {
                if (!IsLetter(text[i]) || (russian && (text[i] >= 0x400) != ownScript)) continue;
                if (initials && i > 0 && IsLetter(text[i - 1])) continue;
                if (std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
            }
        }
        size_t pick = std::u32string::npos;
        for (size_t i : order)
            if (!taken.count(Lower(text[i]))) {
                pick = i;
                break;
            }
        if (pick == std::u32string::npos) continue;
        taken.insert(Lower(text[pick]));
        text.insert(pick, 1, U'&');
        out[n] = Encode(text);
    }
    return out;
}

}  // namespace qv
