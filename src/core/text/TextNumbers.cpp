/*
 * Parses numbers out of game text and formats a few small values. Decimals are read with strtod_l
 * in the C locale, so both "," and "." work whatever the user's locale. Integers are parsed by
 * hand into a long long and range-checked against int; on bad input the readers give a default, 0
 * or false. NumberBeforeSlash, NumberAfterSlash and ReadRange build on StrictInt and LenientInt.
 */
#include "core/text/TextNumbers.h"

#include "core/Cp1251.h"
#include "core/MessageBoxes.h"
#include "core/text/TextSearch.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <random>

namespace qv {

namespace {

// Created on first use and kept for the life of the process; strtod_l takes a locale_t object, not
// a locale name.
locale_t CLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

}  // namespace

double TextNumbers::ReadDecimal(std::string_view text, double defaultValue) {
    std::string s(text);
    // Both separators are accepted: "2,5" and "2.5" both give 2.5.
    std::replace(s.begin(), s.end(), ',', '.');
    const char* begin = s.c_str();
    char* end = nullptr;
    // Cleared so that an ERANGE seen below can only come from this call.
    errno = 0;
    // strtod_l in the "C" locale reads what "%lf" reads, whatever the process locale is.
    const double v = strtod_l(begin, &end, CLocale());
    if (end == begin) return defaultValue;
    // Only overflow to infinity warns; an underflow may also set ERANGE but returns a tiny or zero
    // value, which is accepted.
    if (errno == ERANGE && std::isinf(v)) {
        ShowWarning("Cannot convert to float: " + Cp1251::ToUtf8(text));
        return defaultValue;
    }
    return v;
}

bool TextNumbers::StrictInt(std::string_view text, int& value) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // At most one sign, so "+-5" fails at the digit check.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Text of only blanks, or only a sign, is not an integer.
    if (i >= text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // Stops once the magnitude passes INT_MAX + 1, before long long could overflow, while
        // still letting "-2147483648" through.
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

bool TextNumbers::LenientInt(std::string_view text, int& value) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digits = i;
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Saturate like the C library's conversion instead of overflowing.
        if (v <= static_cast<long long>(INT_MAX) + 1) v = v * 10 + (text[i] - '0');
    }
    // Fails when no digit follows the blanks and sign; trailing text is ignored, so "12abc" gives
    // 12.
    if (i == digits) return false;
    if (negative) v = -v;
    // "99999999999" stops growing once past INT_MAX + 1 and is clamped to INT_MAX.
    value = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    return true;
}

int TextNumbers::NumberBeforeSlash(std::string_view text) {
    // Only this reader trims: " 12/30" gives 12, while "12 /30" gives 0 because StrictInt rejects
    // the blank before the slash.
    const std::string t = TextSearch::Trim(text);
    const std::size_t p = t.find('/');
    if (p == std::string::npos) return 0;
    int v = 0;
    return StrictInt(std::string_view(t).substr(0, p), v) ? v : 0;
}

int TextNumbers::NumberAfterSlash(std::string_view text) {
    const std::size_t p = text.find('/');
    if (p == std::string_view::npos) return 0;
    int v = 0;
    // Reads at most five characters after the slash: "3/100000" gives 10000, and "5/ 7" gives 7
    // because StrictInt skips leading blanks.
    return StrictInt(text.substr(p + 1, 5), v) ? v : 0;
}

void TextNumbers::ReadRange(std::string_view text, int& low, int& high) {
    const std::string t = TextSearch::Trim(text);
    auto setDefault = [&] {
        low = 0;
        high = 21;
    };
    if (t.empty()) return setDefault();
    const std::size_t b = t.find('-');
    if (b != std::string::npos) {
        int left = -1, right = -1;
        const std::string_view l = std::string_view(t).substr(0, b);
        const std::string_view r = std::string_view(t).substr(b + 1);
        // A side that is empty or has no leading number stays -1; a negative side such as the "-3"
        // of "5--3" also fails the >= 0 tests below.
        if (!l.empty() && !LenientInt(l, left)) left = -1;
        if (!r.empty() && !LenientInt(r, right)) right = -1;
        // "5-10" gives 5 and 10; "5-" gives 5 and 5; "-10" gives 10 and 10; "-" or "x-y" gives 0
        // and 21. "10-5" is kept as given, low above high.
        if (left >= 0 && right >= 0) {
            low = left;
            high = right;
        } else if (left >= 0 || right >= 0) {
            low = high = std::max(left, right);
        } else {
            setDefault();
        }
        return;
    }
    int v = 0;
    // "7" or "7abc" gives 7 and 7; "abc" gives the default.
    if (!LenientInt(t, v)) return setDefault();
    low = high = v;
}

std::string TextNumbers::RandomText() {
    // Each thread seeds its own generator once from random_device, so threads share no generator
    // state.
    thread_local std::mt19937_64 gen{std::random_device{}()};
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    char buf[32];
    // The decimal point comes from the process locale here, not from the C locale used by
    // ReadDecimal.
    std::snprintf(buf, sizeof buf, "%.10f", dist(gen));
    return buf;
}

std::string TextNumbers::LetterText(char c) { return std::string(1, c); }

}  // namespace qv
