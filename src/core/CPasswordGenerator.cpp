/*
 * Builds random passwords. Pool joins the tables of the classes set in a mask, in Digits, Upper,
 * Lower, Signs order. Generate then picks each character of the pool by index from source_, which
 * is SystemRandom unless a source is handed in, and ToUtf8 turns the chosen code points into
 * UTF-8. LengthFromText turns typed text into a length between kMinLength and kMaxLength.
 */
#include "core/CPasswordGenerator.h"

#include <sodium.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace qv {

namespace {

constexpr std::u32string_view kDigits = U"1234567890";
constexpr std::u32string_view kUpper = U"ZYXWVUTSRQPONMLKJIHGFEDCBA";
constexpr std::u32string_view kLower = U"zyxwvutsrqponmlkjihgfedcba";
constexpr std::u32string_view kSigns = U"!\"\u2116;%:?*()_+=-~/\\<>,.[]{}";

// sodium_init runs before every draw; a negative result throws instead of drawing.
uint32_t SystemRandom(uint32_t upperBound) {
    // sodium_init is idempotent and thread-safe; without it randombytes still works, but the
    // library asks for it before first use.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    return randombytes_uniform(upperBound);
}

// Each code point becomes one byte below 0x80, two bytes below 0x800, and three bytes otherwise.
std::string ToUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {  // the pool holds nothing beyond the basic plane
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

CPasswordGenerator::CPasswordGenerator() : source_(SystemRandom) {}

CPasswordGenerator::CPasswordGenerator(RandomSource source) : source_(std::move(source)) {
    // An empty function falls back to SystemRandom, so Generate has a source to call.
    if (!source_) source_ = SystemRandom;
}

// Examples: "+12" gives 12; "-5" is clamped to 8; "123" gives 99; "", "-" and "1a" give 8. The
// running value is capped at INT_MAX after each digit, so "99999999999" cannot overflow and gives
// 99.
int CPasswordGenerator::LengthFromText(std::string_view text) {
    long long value = 0;
    bool digits = !text.empty();
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        i = 1;
        digits = text.size() > 1;
    }
    for (; i < text.size() && digits; ++i) {
        if (text[i] < '0' || text[i] > '9') digits = false;
        else value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
    }
    if (!digits) return kMinLength;
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, kMinLength, kMaxLength));
}

std::u32string_view CPasswordGenerator::ClassCharacters(Class c) {
    switch (c) {
        case Digits: return kDigits;
        case Upper: return kUpper;
        case Lower: return kLower;
        case Signs: return kSigns;
    }
    return {};
}

std::u32string CPasswordGenerator::Pool(unsigned classes) {
    std::u32string pool;
    for (Class c : {Digits, Upper, Lower, Signs})
        if (classes & c) pool += ClassCharacters(c);
    return pool;
}

std::string CPasswordGenerator::Generate(int length, unsigned classes) {
    const std::u32string pool = Pool(classes);
    // Digits alone holds exactly kMinPool characters and is enough; a mask of 0 gives an empty
    // pool and so "".
    if (pool.size() < kMinPool) return {};
    length = std::clamp(length, kMinLength, kMaxLength);
    std::u32string password;
    password.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        password += pool[source_(static_cast<uint32_t>(pool.size())) % pool.size()];
    return ToUtf8(password);
}

}  // namespace qv
