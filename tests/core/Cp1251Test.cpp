/*
 * Checks the mapping between windows-1251 bytes and UTF-8 in both directions, both for every
 * single byte and for listed letters. It also checks case changes on Cyrillic and Latin letters
 * and the UTF-8 encoder. A code point with no windows-1251 form becomes one '?', and so does a
 * malformed UTF-8 sequence. AppendUtf8 writes one fixed three-byte replacement for surrogates and
 * for values past the last code point.
 */
#include "core/Cp1251.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Cp1251, EveryByteRoundTripsThroughUtf8) {
    // All 256 byte values must survive the trip to UTF-8 and back, so every byte has a mapping and
    // the two directions agree.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Cp1251::FromUtf8(Cp1251::ToUtf8(one)), one) << "byte " << b;
    }
}

TEST(Cp1251, KnownLetters) {
    struct Case { const char* utf8; const char* cp; };
    const Case cases[] = {
        {"\xD0\x90", "\xC0"},          // А
        {"\xD1\x8F", "\xFF"},          // я
        {"\xD0\x81", "\xA8"},          // Ё
        {"\xD1\x91", "\xB8"},          // ё
        {"\xE2\x84\x96", "\xB9"},      // №
        {"\xE2\x82\xAC", "\x88"},      // €
        {"abc", "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1251::FromUtf8(c.utf8), c.cp) << c.utf8;
        EXPECT_EQ(Cp1251::ToUtf8(c.cp), c.utf8) << c.utf8;
    }
}

TEST(Cp1251, UnmappableAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(Cp1251::FromUtf8("\xE4\xB8\xAD"), "?");        // a CJK letter
    // The four-byte sequence becomes a single '?' and the 'x' after it is kept, so the whole
    // sequence is consumed as one unit.
    EXPECT_EQ(Cp1251::FromUtf8("\xF0\x9F\x98\x80x"), "?x");  // an emoji
    EXPECT_EQ(Cp1251::FromUtf8("\xD0"), "?");                // cut sequence
    // A continuation byte with no lead byte counts as malformed on its own, and the next ASCII
    // byte is still decoded normally.
    EXPECT_EQ(Cp1251::FromUtf8("\x80z"), "?z");              // stray continuation byte
}

TEST(Cp1251, CaseOfCyrillicAndLatin) {
    EXPECT_EQ(Cp1251::Lower("AbC\xC0\xDF\xA8"), "abc\xE0\xFF\xB8");
    EXPECT_EQ(Cp1251::Upper("abc\xE0\xFF\xB8"), "ABC\xC0\xDF\xA8");
}

} // namespace

TEST(Utf8Append, EncodesEachRangeAndReplacesWhatIsNotACharacter) {
    const struct {
        char32_t cp;
        std::string bytes;
    } cases[] = {
        {U'A', "A"},
        {0x0416, "\xD0\x96"},               // Ж
        {0x20AC, "\xE2\x82\xAC"},           // €
        {0x1F600, "\xF0\x9F\x98\x80"},      // outside the basic plane
        {0xD800, "\xEF\xBF\xBD"},           // a lone surrogate
        {0x110000, "\xEF\xBF\xBD"},         // past the last code point
    };
    for (const auto& c : cases) {
        // Starting from "x" shows that AppendUtf8 appends without touching the existing content.
        // IsValidUtf8 confirms that even the replaced values give valid UTF-8.
        std::string out = "x";
        AppendUtf8(out, c.cp);
        EXPECT_EQ(out, "x" + c.bytes) << std::hex << static_cast<uint32_t>(c.cp);
        EXPECT_TRUE(IsValidUtf8(out));
    }
}

} // namespace qv
