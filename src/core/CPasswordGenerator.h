#pragma once
// Random passwords from chosen character classes. The characters are drawn with libsodium's
// randombytes_uniform (the system's cryptographic source, no modulo bias); a source can be
// handed in for tests that need known draws.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qv {

class CPasswordGenerator {
public:
    // The character classes, in the order in which they are joined into the pool.
    enum Class : unsigned { Digits = 1, Upper = 2, Lower = 4, Signs = 8 };
    static constexpr int kMinLength = 8;
    static constexpr int kMaxLength = 99;
    // A pool of fewer characters makes no password.
    static constexpr std::size_t kMinPool = 10;

    // A number in [0, upperBound).
    using RandomSource = std::function<uint32_t(uint32_t upperBound)>;

    // With the system's cryptographic source.
    CPasswordGenerator();
    explicit CPasswordGenerator(RandomSource source);

    // The length rule: a text that is not a number gives 8; below 8 becomes 8; 100 or more
    // becomes 99.
    static int LengthFromText(std::string_view text);
    // The characters of the chosen classes (a mask of Class), in table order, UTF-8.
    static std::u32string Pool(unsigned classes);
    // The characters of one class.
    static std::u32string_view ClassCharacters(Class c);

    // A password of length characters (clamped to 8 ... 99) from the pool of classes, UTF-8;
    // empty when the pool holds fewer than kMinPool characters (the caller keeps what it shows).
    std::string Generate(int length, unsigned classes);

private:
    RandomSource source_;
};

}  // namespace qv
