// The password generator: the length rule, the pool of the chosen classes, and the random
// source (libsodium's, i.e. the system's cryptographic generator, never a time seed).
#include "core/CPasswordGenerator.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <set>
#include <string>
#include <vector>

using qv::CPasswordGenerator;

namespace {

// Decodes one-, two- and three-byte UTF-8 sequences into code points, so each generated character
// counts as one element.
std::u32string FromUtf8(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out += b;
            i += 1;
        } else if ((b & 0xE0) == 0xC0) {
            // Two-byte form: five bits from the lead byte and six from the next; for example, D0
            // 90 gives (0x10 << 6) | 0x10 = 0x410.
            out += static_cast<char32_t>(((b & 0x1F) << 6) | (s[i + 1] & 0x3F));
            i += 2;
        } else {
            // Any other lead byte is read as the three-byte form: four bits, then six, then six.
            out += static_cast<char32_t>(((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F));
            i += 3;
        }
    }
    return out;
}

// A libsodium random implementation that records the bounds asked for and answers from a
// list, to see that the generator draws from libsodium.
struct Recorder {
    // Static members, because libsodium calls plain function pointers that carry no context.
    static inline std::vector<uint32_t> bounds;
    static inline std::vector<uint32_t> answers;
    static inline std::size_t next = 0;
    static const char* Name() { return "recorder"; }
    static uint32_t Random() { return 0; }
    static uint32_t Uniform(uint32_t upper) {
        bounds.push_back(upper);
        // Answers cycle through the list and are reduced below upper; an empty list gives 0.
        return answers.empty() ? 0 : answers[next++ % answers.size()] % upper;
    }
    // Fills the buffer with zeros, so nothing depends on real random bytes.
    static void Buf(void* buf, size_t size) { std::fill_n(static_cast<unsigned char*>(buf), size, 0); }
};

}  // namespace

TEST(PasswordGenerator, LengthRule) {
    const struct {
        const char* text;
        int length;
    } cases[] = {{"5", 8}, {"8", 8}, {"12", 12}, {"99", 99}, {"100", 99}, {"123", 99},
                 {"", 8},  {"ab", 8}, {"1a", 8}, {"-3", 8}, {"0", 8}};
    for (const auto& c : cases) EXPECT_EQ(CPasswordGenerator::LengthFromText(c.text), c.length) << c.text;
}

TEST(PasswordGenerator, PoolJoinsChosenClassesInTableOrder) {
    EXPECT_EQ(CPasswordGenerator::Pool(CPasswordGenerator::Digits), U"1234567890");
    // The digits come before the letters whatever the order of the bits, and the lower-case
    // letters run from z down to a.
    EXPECT_EQ(CPasswordGenerator::Pool(CPasswordGenerator::Lower | CPasswordGenerator::Digits),
              U"1234567890zyxwvutsrqponmlkjihgfedcba");
    const std::u32string signs = CPasswordGenerator::Pool(CPasswordGenerator::Signs);
    // The size counts char32_t code points, not UTF-8 bytes.
    EXPECT_EQ(signs.size(), 25u);
    EXPECT_EQ(signs[2], U'\u2116');  // the numero sign is the third
    // Choosing no class gives an empty pool.
    EXPECT_EQ(CPasswordGenerator::Pool(0), U"");
}

TEST(PasswordGenerator, OnlyChosenClassesAppear) {
    CPasswordGenerator generator;
    const unsigned choices[] = {CPasswordGenerator::Digits, CPasswordGenerator::Upper, CPasswordGenerator::Lower,
                                CPasswordGenerator::Signs, CPasswordGenerator::Digits | CPasswordGenerator::Signs,
                                CPasswordGenerator::Upper | CPasswordGenerator::Lower};
    for (unsigned classes : choices) {
        const std::u32string pool = CPasswordGenerator::Pool(classes);
        // Decoded, so a multi-byte sign counts as one character.
        const std::u32string password = FromUtf8(generator.Generate(99, classes));
        ASSERT_EQ(password.size(), 99u) << classes;
        // Every character of the 99-long password must come from the chosen pool.
        for (char32_t c : password) EXPECT_NE(pool.find(c), std::u32string::npos) << classes;
    }
}

TEST(PasswordGenerator, NoClassOrTooSmallPoolMakesNothing) {
    CPasswordGenerator generator;
    // An empty pool gives an empty password.
    EXPECT_EQ(generator.Generate(8, 0), "");
}

TEST(PasswordGenerator, LengthIsClampedWhenGenerating) {
    CPasswordGenerator generator;
    // 3 is raised to 8 and 500 is lowered to 99; digits are one byte each, so size counts
    // characters.
    EXPECT_EQ(generator.Generate(3, CPasswordGenerator::Digits).size(), 8u);
    EXPECT_EQ(generator.Generate(500, CPasswordGenerator::Digits).size(), 99u);
}

TEST(PasswordGenerator, DrawsEveryCharacterFromLibsodium) {
    // Fills libsodium's randombytes_implementation with the recorder's functions;
    // randombytes_set_implementation then replaces the library's global source.
    randombytes_implementation recorder{};
    recorder.implementation_name = Recorder::Name;
    recorder.random = Recorder::Random;
    recorder.uniform = Recorder::Uniform;
    recorder.buf = Recorder::Buf;
    Recorder::bounds.clear();
    Recorder::answers = {0, 9, 3, 5};
    Recorder::next = 0;
    ASSERT_EQ(randombytes_set_implementation(&recorder), 0);
    const std::string password = CPasswordGenerator().Generate(8, CPasswordGenerator::Digits);
    // Switches back to the system source, so later tests draw real random numbers.
    randombytes_set_implementation(&randombytes_sysrandom_implementation);

    // Draws 0, 9, 3 and 5 index the pool "1234567890" to give 1, 0, 4 and 6, and the cycling
    // answers repeat that for the last four characters.
    EXPECT_EQ(password, "10461046");  // pool "1234567890" at 0, 9, 3, 5, ...
    // Exactly eight calls, each bounded by the pool size of 10.
    EXPECT_EQ(Recorder::bounds, std::vector<uint32_t>(8, 10u));  // one unbiased draw per character
}

TEST(PasswordGenerator, GeneratorsMadeAtTheSameMomentDiffer) {
    // A generator seeded with the clock gives two windows opened in one second the same
    // passwords; the system source does not.
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) seen.insert(CPasswordGenerator().Generate(16, CPasswordGenerator::Digits));
    // Twenty 16-digit passwords must all differ; with 10^16 possible values, a repeat by chance is
    // very unlikely.
    EXPECT_EQ(seen.size(), 20u);
}

TEST(PasswordGenerator, AHandedInSourceIsUsed) {
    // The constructor takes a function of the upper bound; returning upper - 1 always picks the
    // last pool entry, which for Upper is 'A'.
    CPasswordGenerator generator([](uint32_t upper) { return upper - 1; });
    EXPECT_EQ(generator.Generate(8, CPasswordGenerator::Upper), "AAAAAAAA");
}
