/*
 * Text helpers for Windows-1251 strings that count positions from 1, with 0 meaning "not found".
 * The search functions take a 0-based offset but return 1-based positions, and extraction,
 * splitting and replacing are built on FindFrom and Copy with that mix in mind. Escaping covers
 * HTML, URLs and query values; number readers range from strict to lenient parsing with defaults.
 * The chat helpers fix a line typed in the wrong keyboard layout and rejoin game links broken by
 * blanks, taking domain values from Hosts(). Apart from function-local statics and a per-thread
 * random generator, no state is shared.
 */
#include "pages/TextUtils.h"

#include <cctype>

#include "protocol/HostName.h"

#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/MessageBoxes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <random>

namespace qv {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Writes "%" and two upper-case hex digits, for example 32 becomes "%20".
void AppendHex(std::string& out, unsigned char b) {
    out += '%';
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

// Counts every byte up to 32 as blank, NUL and control bytes included; bytes above 127 are kept.
bool IsBlankOrControl(unsigned char c) { return c <= 32; }

locale_t CLocale() {
    // Created once per process and kept for the life of the process.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

}  // namespace

// ---- basic 1-based operations ----------------------------------------------------------------

std::string TextUtils::Copy(std::string_view text, std::ptrdiff_t pos, std::ptrdiff_t count) {
    // A position below 1 reads from the start and the count is cut to what remains: Copy("hello",
    // 4, 10) gives "lo", Copy("hello", 0, 2) gives "he".
    if (pos < 1) pos = 1;
    const auto len = static_cast<std::ptrdiff_t>(text.size());
    if (pos > len || count <= 0) return {};
    if (count > len - pos + 1) count = len - pos + 1;
    return std::string(text.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count)));
}

void TextUtils::Delete(std::string& text, std::ptrdiff_t pos, std::ptrdiff_t count) {
    const auto len = static_cast<std::ptrdiff_t>(text.size());
    // Unlike Copy and Insert, an out-of-range position is not clamped; nothing is deleted.
    if (pos < 1 || pos > len || count <= 0) return;
    if (count > len - pos + 1) count = len - pos + 1;
    text.erase(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count));
}

void TextUtils::Insert(std::string& text, std::ptrdiff_t pos, std::string_view what) {
    const auto len = static_cast<std::ptrdiff_t>(text.size());
    // Position 0 or less prepends, anything past the end appends.
    if (pos < 1) pos = 1;
    if (pos > len + 1) pos = len + 1;
    text.insert(static_cast<std::size_t>(pos - 1), what);
}

std::string TextUtils::Trim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlankOrControl(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && IsBlankOrControl(static_cast<unsigned char>(text[e - 1]))) --e;
    return std::string(text.substr(b, e - b));
}

// ---- search and extraction -------------------------------------------------------------------

std::size_t TextUtils::FindFrom(std::string_view text, std::string_view pattern, std::size_t offset) {
    // Example: FindFrom("abcabc", "c", 3) searches from index 3 and returns 6; an offset at or
    // past the end returns 0.
    if (text.empty() || pattern.empty() || offset >= text.size()) return 0;
    const std::size_t p = text.find(pattern, offset);
    return p == std::string_view::npos ? 0 : p + 1;
}

std::size_t TextUtils::FindLast(std::string_view text, std::string_view pattern) {
    if (text.empty() || pattern.empty()) return 0;
    const std::size_t p = text.rfind(pattern);
    // The last occurrence, 1-based, or 0.
    return p == std::string_view::npos ? 0 : p + 1;
}

std::size_t TextUtils::FindAnyFrom(std::string_view text, std::string_view set, std::size_t offset) {
    // Tries the set's characters in order and returns the first one that occurs at all, not the
    // earliest match in the text: with set ",;" a "," anywhere wins over an earlier ";".
    for (char c : set) {
        const std::size_t p = FindFrom(text, std::string_view(&c, 1), offset);
        if (p != 0) return p;
    }
    return 0;
}

std::string TextUtils::TextBetween(std::string_view text, std::string_view start, std::string_view end) {
    if (text.empty() || start.empty() || end.empty()) return {};
    const std::size_t s = FindFrom(text, start, 0);
    if (s == 0) return {};
    const std::size_t from = s + start.size();  // 1-based position just after the start marker
    const std::size_t e = FindFrom(text, end, from);
    if (e == 0) return {};
    // Example: "[x]" with "[" and "]" gives s = 1, from = 2, e = 3, so one character, "x", is
    // returned.
    return std::string(text.substr(from - 1, e - from));
}

void TextUtils::CollectBetween(std::string_view text, std::string_view start, std::string_view end,
                               TextList& list, bool clear) {
    if (clear) {
        list.clear();
        // Only a cleared list is reserved; with clear false the found texts are appended to what
        // the list holds.
        list.reserve(8192);
    }
    std::size_t offset = 0;
    for (;;) {
        std::size_t d = FindFrom(text, start, offset);
        if (d == 0) return;
        // d is the 1-based position just after the start marker; passed as a 0-based offset it
        // makes the end search begin one character further on.
        d += start.size();
        const std::size_t c = FindFrom(text, end, d);
        if (c == 0) return;
        // Empty spans are skipped. Example: "[ab] [c]" yields "ab" (c = 4) and then "c" (c = 8);
        // offset becomes the 0-based index just after the end marker.
        if (c > d) list.push_back(Trim(text.substr(d - 1, c - d)));
        offset = c + end.size() - 1;
    }
}

std::string TextUtils::DropHttpPrefix(std::string_view text) {
    if (text.find("http://") != std::string_view::npos) return Copy(text, 8, static_cast<std::ptrdiff_t>(text.size()));
    return std::string(text);
}

bool TextUtils::IsGameAddress(std::string_view text, std::string_view comSuffix, std::string_view ruSuffix) {
    const std::string host = wire::HostOfAddress(text);
    return wire::HostIsInDomain(host, comSuffix) || wire::HostIsInDomain(host, ruSuffix);
}

std::string TextUtils::CityAddress(std::string_view address, std::string_view city, std::string_view domain) {
    auto startsWith = [&](std::string_view prefix) {
        if (address.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i]) return false;
        return true;
    };
    if (startsWith("http://") || startsWith("https://")) return std::string(address);
    while (!address.empty() && address.front() == '/') address.remove_prefix(1);
    return "http://" + std::string(city) + "." + std::string(domain) + "/" + std::string(address);
}

bool TextUtils::IsGameAddress(std::string_view text) {
    const Deployment& d = Hosts();
    // Checks both deployment domain suffixes.
    return IsGameAddress(text, d.domainSuffix1, d.domainSuffix2);
}

// ---- splitting -------------------------------------------------------------------------------

void TextUtils::SplitKeep(std::string_view text, std::string_view separator, TextList& list, bool keep) {
    list.clear();
    list.reserve(8192);
    const std::size_t sepLen = separator.size();
    const std::size_t len = text.size();
    std::size_t b = 1;
    while (std::size_t c = FindFrom(text, separator, b)) {
        if (keep) c += sepLen;
        // A piece is kept only when it is longer than the separator; with keep the separator stays
        // at the end of its piece, so "ab,cd" with "," gives "ab," and "cd".
        if (c - b > sepLen) list.push_back(Copy(text, b, c - b));
        b = keep ? c : c + sepLen;
    }
    if (b < len) {
        const std::size_t n = len - b + (keep ? sepLen : 0);
        if (n > sepLen) {
            std::string tail = Copy(text, b, n);
            // The count may run past the end (with keep); only what exists is kept.
            if (tail.size() > sepLen) list.push_back(std::move(tail));
        }
    }
}

void TextUtils::SplitAll(std::string_view text, std::string_view separator, TextList& list) {
    list.clear();
    const std::size_t len = text.size();
    std::size_t b = 1;
    while (std::size_t c = FindFrom(text, separator, b)) {
        // Pieces between found separators are pushed even when empty (c equal to b).
        list.push_back(Copy(text, b, c - b));
        b = c + separator.size();
    }
    if (len >= b) list.push_back(Copy(text, b, len - b));
}

void TextUtils::SplitAny(std::string_view text, std::string_view set, TextList& list, std::size_t maximum) {
    list.clear();
    std::size_t b = 1;  // 1-based start of the current part
    for (;;) {
        const std::size_t c = FindAnyFrom(text, set, b - 1);
        if (c == 0) break;
        list.push_back(Copy(text, b, c - b));
        b = c + 1;
        // With a maximum, the loop stops when one slot is left so the rest becomes the last piece:
        // "a;b;c" with ";" and maximum 2 gives "a" and "b;c".
        if (maximum != 0 && maximum == list.size() + 1) break;
    }
    if (b <= text.size() + 1) list.push_back(Copy(text, b, text.size() - b + 1));
}

void TextUtils::SplitTokens(std::string_view text, std::string_view delimiters, TextList& list) {
    list.clear();
    const std::size_t nul = text.find('\0');
    // Anything after the first NUL is ignored.
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && delimiters.find(text[i]) != std::string_view::npos) ++i;
        const std::size_t b = i;
        while (i < text.size() && delimiters.find(text[i]) == std::string_view::npos) ++i;
        // Runs of delimiters separate tokens; each token has quotes and blanks trimmed from both
        // ends.
        if (i > b) list.push_back(TrimSet(text.substr(b, i - b), "' "));
    }
}

// ---- replacing -------------------------------------------------------------------------------

std::string TextUtils::ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText) {
    // Replaces non-overlapping matches from left to right: "aaa" with "aa" to "b" gives "ba"; an
    // empty oldText returns the text unchanged.
    if (oldText.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    for (;;) {
        const std::size_t p = text.find(oldText, i);
        if (p == std::string_view::npos) break;
        out.append(text.substr(i, p - i));
        out.append(newText);
        i = p + oldText.size();
    }
    out.append(text.substr(i));
    return out;
}

std::string TextUtils::ReplaceSpan(std::string_view text, std::string_view start, std::string_view end,
                                   std::string_view replacement) {
    const std::size_t s = FindFrom(text, start, 0);
    if (s == 0) return std::string(text);
    const std::size_t e = FindFrom(text, end, s + start.size());
    if (e == 0) return std::string(text);
    // The span runs from the first start marker through the end marker found after it, and every
    // occurrence of that exact span in the text is replaced, not just the first.
    const std::string span = Copy(text, s, e + end.size() - s);
    return ReplaceAll(text, span, replacement);
}

std::string TextUtils::ReplaceRange(std::string_view text, std::ptrdiff_t pos, std::ptrdiff_t count,
                                    std::string_view newText) {
    std::string out(text);
    // When pos is out of range Delete removes nothing and Insert clamps, so newText is prepended
    // or appended.
    Delete(out, pos, count);
    Insert(out, pos, newText);
    return out;
}

std::string TextUtils::StripTags(std::string_view text) {
    std::string out(text);
    // Each round removes the first "<" through the first ">"; at most 10000 rounds run.
    for (int round = 0; round < 10000; ++round) {
        const std::size_t a = out.find('<');
        if (a == std::string::npos) break;
        const std::size_t b = out.find('>');
        // A ">" missing or before the "<" deletes nothing, now or in any later round.
        if (b == std::string::npos || b < a) break;
        out.erase(a, b - a + 1);
    }
    return out;
}

std::string TextUtils::StripNul(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\0') out += c;
    return out;
}

std::string TextUtils::TrimSet(std::string_view text, std::string_view set) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    // Anything after the first NUL is dropped before trimming.
    std::size_t b = 0, e = text.size();
    while (e > 0 && set.find(text[e - 1]) != std::string_view::npos) --e;
    while (b < e && set.find(text[b]) != std::string_view::npos) ++b;
    return std::string(text.substr(b, e - b));
}

// ---- escaping --------------------------------------------------------------------------------

std::string TextUtils::EscapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string TextUtils::EscapeUrl(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // Escaped: bytes 1 to 32, 91 to 94, 123 and above, and # % ' ; < > `; NUL and other bytes
        // pass unchanged.
        const bool escape = (b >= 1 && b <= 32) || (b >= 91 && b <= 94) || b == '#' || b == '%' ||
                            b == '\'' || b == ';' || b == '<' || b == '>' || b == '`' || b >= 123;
        if (escape)
            AppendHex(out, b);
        else
            out += ch;
    }
    return out;
}

std::string TextUtils::EscapeAll(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // Only NUL, ASCII digits and ASCII letters are kept: "a b" becomes "a%20b".
        const bool keep = b == 0 || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        if (keep)
            out += ch;
        else
            AppendHex(out, b);
    }
    return out;
}

std::string TextUtils::EscapeQueryValue(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char ch : text) {
        switch (ch) {
            case '&': out += "%26"; break;
            case '#': out += "%23"; break;
            case '+': out += "%2B"; break;
            case '/': out += "%2F"; break;
            case ' ': out += "%20"; break;
            case '?': out += "%3F"; break;
            case '%': out += "%25"; break;
            default: out += ch;
        }
    }
    return out;
}

std::string TextUtils::EncodeSpaces(std::string_view text) {
    std::string out(text);
    // Only the first "%" is escaped, and before the other replacements, so the "%" they add is not
    // escaped again.
    const std::size_t p = out.find('%');
    if (p != std::string::npos) out.replace(p, 1, "%25");
    out = ReplaceAll(out, " ", "%20");
    out = ReplaceAll(out, "+", "%2B");
    out = ReplaceAll(out, "#", "%23");
    out = ReplaceAll(out, "?", "%3F");
    return out;
}

std::string TextUtils::DecodeSpaces(std::string_view text) {
    std::string out = ReplaceAll(text, "%20", " ");
    out = ReplaceAll(out, "%2B", "+");
    out = ReplaceAll(out, "%23", "#");
    out = ReplaceAll(out, "%3F", "?");
    // "%25" is decoded last, so "%2520" becomes "%20" and not a blank.
    out = ReplaceAll(out, "%25", "%");
    return out;
}

// ---- numbers and small values ------------------------------------------------------------------

double TextUtils::ReadDecimal(std::string_view text, double defaultValue) {
    std::string s(text);
    // A decimal comma is read like a point: "1,5" gives 1.5. Text after the number is ignored, so
    // "2.5kg" gives 2.5.
    std::replace(s.begin(), s.end(), ',', '.');
    const char* begin = s.c_str();
    char* end = nullptr;
    errno = 0;
    // strtod_l in the "C" locale reads what "%lf" reads, whatever the process locale is.
    const double v = strtod_l(begin, &end, CLocale());
    if (end == begin) return defaultValue;
    // Text with no number gives the default silently; an overflow to infinity warns and gives the
    // default, while an underflow returns the converted value.
    if (errno == ERANGE && std::isinf(v)) {
        ShowWarning("Cannot convert to float: " + Cp1251::ToUtf8(text));
        return defaultValue;
    }
    return v;
}

bool TextUtils::StrictInt(std::string_view text, int& value) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // Stopping past INT_MAX + 1 keeps the long long from overflowing and still lets
        // "-2147483648" through.
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

bool TextUtils::LenientInt(std::string_view text, int& value) {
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
    if (i == digits) return false;
    if (negative) v = -v;
    value = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    return true;
}

int TextUtils::NumberBeforeSlash(std::string_view text) {
    // Example: "12/30" gives 12; " 12 /30" trims to "12 /30", whose "12 " fails StrictInt, so 0;
    // without "/" the result is 0.
    const std::string t = Trim(text);
    const std::size_t p = t.find('/');
    if (p == std::string::npos) return 0;
    int v = 0;
    return StrictInt(std::string_view(t).substr(0, p), v) ? v : 0;
}

int TextUtils::NumberAfterSlash(std::string_view text) {
    const std::size_t p = text.find('/');
    if (p == std::string_view::npos) return 0;
    int v = 0;
    // At most five characters after the first "/" are read: "12/30" gives 30, "1/123456" gives
    // 12345, "12/30 " gives 0.
    return StrictInt(text.substr(p + 1, 5), v) ? v : 0;
}

void TextUtils::ReadRange(std::string_view text, int& low, int& high) {
    const std::string t = Trim(text);
    auto setDefault = [&] {
        low = 0;
        high = 21;
    };
    // An empty text gives the default range 0 to 21.
    if (t.empty()) return setDefault();
    const std::size_t b = t.find('-');
    if (b != std::string::npos) {
        int left = -1, right = -1;
        const std::string_view l = std::string_view(t).substr(0, b);
        const std::string_view r = std::string_view(t).substr(b + 1);
        // An empty side or one that does not parse counts as -1. Examples: "5-10" gives 5 and 10,
        // "5-" and "-5" give 5 and 5, "-" and "a-b" give the default.
        if (!l.empty() && !LenientInt(l, left)) left = -1;
        if (!r.empty() && !LenientInt(r, right)) right = -1;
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
    // Without "-" the number is read leniently; failure gives the default.
    if (!LenientInt(t, v)) return setDefault();
    low = high = v;
}

std::string TextUtils::RandomText() {
    thread_local std::mt19937_64 gen{std::random_device{}()};
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    char buf[32];
    // A uniform value in [0, 1) with ten decimals, such as "0.1234567890"; each thread has its own
    // generator.
    std::snprintf(buf, sizeof buf, "%.10f", dist(gen));
    return buf;
}

std::string TextUtils::LetterText(char c) { return std::string(1, c); }

// ---- chat helpers ----------------------------------------------------------------------------

const std::string& TextUtils::LatinKeys() {
    static const std::string keys =
        "`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?";
    return keys;
}

const std::string& TextUtils::RussianKeys() {
    // Converted to Windows-1251 once; BuildKeyMap pairs it with LatinKeys position by position.
    static const std::string keys = Cp1251::FromUtf8(
        "ё1234567890-=йцукенгшщзхъ\\фывапролджэячсмитьбю.Ё!\"№;%:?*()_+ЙЦУКЕНГШЩЗХЪ/ФЫВАПРОЛДЖЭЯЧСМИТЬБЮ,");
    return keys;
}

namespace {

// from[i] -> to[i], the first place of a byte in from counting.
std::array<int, 256> BuildKeyMap(const std::string& from, const std::string& to) {
    std::array<int, 256> map;
    // -1 marks a byte with no counterpart, left unchanged by FixKeyboardLayout.
    map.fill(-1);
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        auto& slot = map[static_cast<unsigned char>(from[i])];
        if (slot < 0) slot = static_cast<unsigned char>(to[i]);
    }
    return map;
}

// 1-based position of the "]" that closes the bracket opened by marker at 1-based m.
std::size_t ClosingBracket(std::string_view text, std::size_t m, std::size_t markerLen) {
    // The search starts at the 0-based index just after the marker; the result is 1-based, or 0
    // when there is no "]".
    return TextUtils::FindFrom(text, "]", m + markerLen - 1);
}

}  // namespace

std::string TextUtils::FixKeyboardLayout(std::string_view line) {
    static const std::array<int, 256> latinToRussian = BuildKeyMap(LatinKeys(), RussianKeys());
    static const std::array<int, 256> russianToLatin = BuildKeyMap(RussianKeys(), LatinKeys());

    // The fixed part: "private [name]" and/or "to [name]" at the front are left alone.
    std::size_t fixedEnd = 0;  // 1-based position of the last fixed character
    const std::size_t priv = FindFrom(line, "private [", 0);
    std::size_t searchFrom = 0;
    if (priv != 0) {
        const std::size_t close = ClosingBracket(line, priv, 9);
        // Without "]" only the marker itself stays fixed. fixedEnd is also the 0-based index of
        // the first character that may change.
        fixedEnd = close != 0 ? close : priv + 8;
        searchFrom = fixedEnd;
    }
    // "to [" is searched after the private part but may appear anywhere after it.
    const std::size_t to = FindFrom(line, "to [", searchFrom);
    if (to != 0) {
        const std::size_t close = ClosingBracket(line, to, 4);
        fixedEnd = close != 0 ? close : to + 3;
    }

    std::string out(line);
    unsigned char largest = 0;
    for (std::size_t i = fixedEnd; i < out.size(); ++i)
        largest = std::max(largest, static_cast<unsigned char>(out[i]));
    // When every byte after the fixed part is below 184 the line is mapped Latin to Russian,
    // otherwise Russian to Latin.
    const auto& map = largest < 184 ? latinToRussian : russianToLatin;
    for (std::size_t i = fixedEnd; i < out.size(); ++i) {
        const int m = map[static_cast<unsigned char>(out[i])];
        if (m >= 0) out[i] = static_cast<char>(m);
    }
    // Single quotes get a backslash after the mapping.
    return ReplaceAll(out, "'", "\\'");
}

std::string TextUtils::CleanGameLinks(std::string_view text, std::string_view domainWord) {
    const std::string d(domainWord);
    std::string out(text);
    if (!d.empty()) {
        out = ReplaceAll(out, d + " .", d + ".");
        out = ReplaceAll(out, d + ". com", d + ".com");
        out = ReplaceAll(out, d + ".com /", d + ".com/");
    }
    out = ReplaceAll(out, "log s. pl", "logs.pl");
    out = ReplaceAll(out, "inf . pl", "inf.pl");
    out = ReplaceAll(out, "in f. pl", "inf.pl");
    if (!d.empty()) {
        for (const std::string& marker : {d + ".com/", d + ".ru/"}) {
            const std::size_t m = FindFrom(out, marker, 0);
            if (m == 0) continue;
            const std::size_t p = m + marker.size() + 1;  // 1-based
            // Only the first occurrence of each marker is checked, and the blank removed is the
            // character after the one that follows the marker.
            if (p <= out.size() && out[p - 1] == ' ') Delete(out, static_cast<std::ptrdiff_t>(p), 1);
        }
    }
    std::size_t start = FindFrom(out, "http://", 0);
    int rounds = 7;
    if (start == 0) {
        start = FindFrom(out, "www", 0);
        rounds = 5;
    }
    if (start != 0) {
        std::size_t offset = start;
        for (int i = 0; i < rounds; ++i) {
            const std::size_t dot = FindFrom(out, ".", offset);
            if (dot == 0 || dot >= out.size() || out[dot] != ' ') break;
            out.erase(dot, 1);  // the blank at 1-based dot + 1
            offset = dot;
        }
    }
    return out;
}

// Uses the deployment's domain word.
std::string TextUtils::CleanGameLinks(std::string_view text) { return CleanGameLinks(text, Hosts().domainWord); }

}  // namespace qv
