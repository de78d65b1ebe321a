/*
 * Converts between Windows-1251 bytes and Unicode. Single bytes map to code points by range
 * arithmetic, plus a 64-entry table for 0x80–0xBF. The UTF-8 functions wrap this mapping with
 * AppendUtf8 on the way out and a hand-written decoder on the way in. Case mapping works byte by
 * byte, so string length never changes.
 */
#include "core/Cp1251.h"

#include "core/Utf8.h"

#include <array>

namespace qv {
namespace {

// Code points of bytes 0x80 through 0xBF, indexed by byte minus 0x80; FromUnicode searches it
// linearly for the reverse mapping.
constexpr std::array<char16_t, 64> kHigh80 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

} // namespace

char32_t Cp1251::ToUnicode(unsigned char c) {
    if (c < 0x80) return c;
    // Bytes 0xC0–0xFF form one contiguous block starting at U+0410: 0xC5 gives 0x0410 + 5 =
    // U+0415.
    if (c >= 0xC0) return 0x0410 + (c - 0xC0);
    return kHigh80[c - 0x80];
}

char Cp1251::FromUnicode(char32_t cp) {
    if (cp < 0x80) return static_cast<char>(cp);
    if (cp >= 0x0410 && cp <= 0x044F) return static_cast<char>(0xC0 + (cp - 0x0410));
    // Only code points outside both ranges reach this 64-step search; the first matching index
    // wins, and an unmatched one becomes '?', the same byte a literal '?' produces.
    for (size_t i = 0; i < kHigh80.size(); ++i)
        if (kHigh80[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

std::string Cp1251::ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s) {
        if (c < 0x80) out.push_back(static_cast<char>(c));
        else AppendUtf8(out, ToUnicode(c));
    }
    return out;
}

std::string Cp1251::FromUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) { out.push_back(static_cast<char>(c)); ++i; continue; }
        int len = 0;
        char32_t cp = 0;
        // The lead byte gives the sequence length and its payload bits: for D0 90, 0xD0 & 0xE0 is
        // 0xC0, so len is 2 and cp is 0x10; the continuation 0x90 adds its low bits 0x10, giving
        // (0x10 << 6) | 0x10 = U+0410, then byte 0xC0.
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        else { out.push_back('?'); ++i; continue; }
        // A sequence cut off by the end of input, or one with a later byte that is not 10xxxxxx,
        // yields one '?' and skips only the lead byte, so each following byte is examined again on
        // its own.
        if (i + len > n) { out.push_back('?'); ++i; continue; }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) { out.push_back('?'); ++i; continue; }
        out.push_back(FromUnicode(cp));
        i += len;
    }
    return out;
}

// Only ASCII letters, the 0xC0–0xFF block and the 0xA8/0xB8 pair change case; every other byte
// comes back unchanged.
unsigned char Cp1251::ToLower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDF) return c + 32;
    if (c == 0xA8) return 0xB8;  // Ё
    return c;
}

unsigned char Cp1251::ToUpper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0) return c - 32;
    if (c == 0xB8) return 0xA8;  // ё
    return c;
}

std::string Cp1251::Lower(std::string_view s) {
    std::string out(s);
    for (auto& ch : out) ch = static_cast<char>(ToLower(static_cast<unsigned char>(ch)));
    return out;
}

std::string Cp1251::Upper(std::string_view s) {
    std::string out(s);
    for (auto& ch : out) ch = static_cast<char>(ToUpper(static_cast<unsigned char>(ch)));
    return out;
}

} // namespace qv
