#include "model/COnlineCalls.h"

#include "core/Cp1251.h"
#include "core/MessageBoxes.h"
#include "core/Utf8.h"
#include "core/text/TextNumbers.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>

namespace qv {

namespace {

// Arguments written between apostrophes in a call.
constexpr bool kQuoted[18] = {false, true, false, true, true, true, true, true, true,
                              true, false, false, true, false, true, false, true, false};

bool HasHighBytes(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// The decimal reader of the text helpers, without its copy for the usual short plain number.
float ReadAlign(std::string_view s) {
    double v = 0;
    const char* b = s.data();
    const char* e = b + s.size();
    if (!s.empty() && s.find(',') == std::string_view::npos && s[0] >= '0' && s[0] <= '9') {
        const auto r = std::from_chars(b, e, v);
        if (r.ec == std::errc() && r.ptr == e) return static_cast<float>(v);
    }
    return static_cast<float>(TextNumbers::ReadDecimal(s, 0));
}

// The text as the inside of a JavaScript string between apostrophes: quotes, backslashes,
// line breaks and control characters escaped, and "<" too, so that no name can end the quoted
// argument, the call, or the page's script element.
void AppendEscaped(std::string& out, std::string_view s, bool utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\'': out += "\\'"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '<': out += "\\x3C"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += "\\x";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else if (utf8 && c == 0xE2 && i + 2 < s.size() && s[i + 1] == '\x80' &&
                           (s[i + 2] == '\xA8' || s[i + 2] == '\xA9')) {
                    // U+2028 and U+2029 end a line inside older script engines.
                    out += s[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
                    i += 2;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
}

void AppendText(std::string& out, const std::string& s, bool utf8) {
    if (utf8 && HasHighBytes(s))
        AppendEscaped(out, Cp1251::ToUtf8(s), true);
    else
        AppendEscaped(out, s, false);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads count hexadecimal digits at s[i]; -1 when they are not all there.
long ReadHex(std::string_view s, std::size_t i, std::size_t count) {
    if (i + count > s.size()) return -1;
    long v = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const int d = HexValue(s[i + k]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// A JavaScript string literal starting at s[p] (its quote). The text between the quotes with
// every escape resolved (code points as UTF-8) goes to out; answers the position after the
// closing quote, or npos when the literal does not end.
std::size_t ReadStringLiteral(std::string_view s, std::size_t p, std::string& out) {
    const char quote = s[p];
    std::size_t i = p + 1;
    while (i < s.size()) {
        const char c = s[i];
        if (c == quote) return i + 1;
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= s.size()) return std::string_view::npos;
        const char e = s[i + 1];
        i += 2;
        switch (e) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case '0': out += '\0'; break;
            case '\r':
                if (i < s.size() && s[i] == '\n') ++i;
                break;  // a line continuation
            case '\n': break;
            case 'x': {
                const long v = ReadHex(s, i, 2);
                if (v < 0) {
                    out += 'x';
                } else {
                    AppendUtf8(out, static_cast<char32_t>(v));
                    i += 2;
                }
                break;
            }
            case 'u': {
                long v = -1;
                if (i < s.size() && s[i] == '{') {
                    const std::size_t close = s.find('}', i);
                    if (close != std::string_view::npos && close - i >= 2 && close - i <= 7) {
                        v = ReadHex(s, i + 1, close - i - 1);
                        if (v > 0x10FFFF) v = -1;
                        if (v >= 0) i = close + 1;
                    }
                } else {
                    v = ReadHex(s, i, 4);
                    if (v >= 0) {
                        i += 4;
                        // A surrogate pair written as two escapes is one code point.
                        if (v >= 0xD800 && v <= 0xDBFF && i + 6 <= s.size() && s[i] == '\\' && s[i + 1] == 'u') {
                            const long low = ReadHex(s, i + 2, 4);
                            if (low >= 0xDC00 && low <= 0xDFFF) {
                                v = 0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00);
                                i += 6;
                            }
                        }
                    }
                }
                if (v < 0)
                    out += 'u';
                else
                    AppendUtf8(out, static_cast<char32_t>(v));
                break;
            }
            default: out += e; break;  // \', \", \\ and any other character stand for themselves
        }
    }
    return std::string_view::npos;
}

// The ")" of "); " that ends a call whose arguments start at open, skipping string literals;
// npos when there is none.
std::size_t FindCallEnd(std::string_view block, std::size_t open) {
    std::size_t i = open;
    std::string ignored;
    while (i < block.size()) {
        const char c = block[i];
        if (c == '\'' || c == '"') {
            ignored.clear();
            const std::size_t after = ReadStringLiteral(block, i, ignored);
            if (after == std::string_view::npos) return std::string_view::npos;
            i = after;
            continue;
        }
        if (c == ')' && i + 1 < block.size() && block[i + 1] == ';') return i;
        ++i;
    }
    return std::string_view::npos;
}

void AppendInt(std::string& out, unsigned v, int minDigits = 1) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    for (int n = static_cast<int>(r.ptr - buf); n < minDigits; ++n) out += '0';
    out.append(buf, r.ptr);
}

std::string MessageText(std::string_view s) {
    return IsValidUtf8(s) ? std::string(s) : Cp1251::ToUtf8(s);
}

}  // namespace

bool COnlineCalls::ReadWholeNumber(std::string_view s, int64_t& out) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    if (i >= s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        if (v > 0xFFFFFFFFLL) return false;
    }
    out = negative ? -v : v;
    return true;
}

void COnlineCalls::ParseBlock(std::string_view block, std::vector<ONLINEPERS>& list) {
    const std::string_view start = kCallStart;
    static const std::boyer_moore_horspool_searcher searchStart(start.begin(), start.end());
    std::size_t from = 0;
    for (;;) {
        const auto found = std::search(block.begin() + static_cast<std::ptrdiff_t>(from), block.end(), searchStart);
        if (found == block.end()) break;
        const auto a = static_cast<std::size_t>(found - block.begin());
        const std::size_t open = a + start.size();  // just after "("
        const std::size_t close = FindCallEnd(block, open);
        if (close == std::string_view::npos) break;
        list.push_back(ParseEntry(block.substr(open, close - open)));
        from = close + 1;
    }
}

ONLINEPERS COnlineCalls::ParseEntry(std::string_view args) {
    ONLINEPERS e;
    std::string_view arg[18];
    std::string literal[18];  // quoted arguments with their escapes resolved
    std::size_t p = 0;
    for (int i = 0; i < 18; ++i) {
        // Arguments are short: a plain scan beats library searches here.
        const std::size_t n = args.size();
        if (p < n && (args[p] == '\'' || args[p] == '"')) {
            // A string literal, read with its escapes: an escaped quote does not end it. (The
            // rendering writes some arguments the game leaves bare, 15 for one, as strings.)
            const std::size_t after = ReadStringLiteral(args, p, literal[i]);
            if (after == std::string_view::npos || after >= n || args[after] != ',') {
                literal[i].clear();
                continue;  // no terminator: the argument is empty, p stays
            }
            arg[i] = literal[i];
            p = after + 1;
        } else if (kQuoted[i]) {
            // Not written as a string: up to the next "'," as the game's calls are laid out.
            const std::size_t start = p + 1;
            std::size_t end = start;
            while (end + 1 < n && !(args[end] == '\'' && args[end + 1] == ',')) ++end;
            if (end + 1 >= n) continue;
            arg[i] = args.substr(start, end - start);
            p = end + 2;
        } else {
            std::size_t end = p;
            while (end < n && args[end] != ',') ++end;
            if (end >= n) continue;
            arg[i] = args.substr(p, end - p);
            p = end + 1;
        }
    }

    auto number = [&](int i, auto& field, bool emptyIsZero) {
        using T = std::remove_reference_t<decltype(field)>;
        if (emptyIsZero && arg[i].empty()) {
            field = 0;
            return;
        }
        int64_t v = 0;
        if (!ReadWholeNumber(arg[i], v)) {
            char head[16];
            std::snprintf(head, sizeof head, "%d:", i);
            ShowWarning(head + MessageText(arg[i]));
            field = 0;
            return;
        }
        field = static_cast<T>(static_cast<uint64_t>(v));  // truncated to the field's width
    };
    number(0, e.Num0, false);
    number(2, e.Id, false);
    number(5, e.Level, false);
    number(6, e.Sleep, false);
    number(7, e.Travma, true);
    number(8, e.City, false);
    number(10, e.Num10, false);
    number(11, e.Num11, false);
    number(13, e.Num13, false);
    e.Align = ReadAlign(arg[3]);

    // The last argument is never read back from a rendering (nothing follows it), so it does
    // not decide how the others are read: a rendering parses to the same texts.
    const int texts[] = {1, 4, 9, 12, 14, 15, 16};
    for (int i : texts)
        if (HasHighBytes(arg[i]) && !IsValidUtf8(arg[i])) e.utf8 = false;
    auto text = [&](int i) {
        return e.utf8 && HasHighBytes(arg[i]) ? Cp1251::FromUtf8(arg[i]) : std::string(arg[i]);
    };
    e.Login = text(1);
    e.Klan = text(4);
    e.Att = text(9);
    e.Text12 = text(12);
    e.Text14 = text(14);
    e.Text15 = text(15);
    e.Text16 = text(16);
    e.Text17 = text(17);
    return e;
}

std::string COnlineCalls::RenderEntry(const ONLINEPERS& e) {
    std::string out;
    AppendEntry(out, e);
    return out;
}

// The call text of one entry: "%02d,'%s',%u,'%g','%s','%d','%d','%d','%d','%s',%d,%d,'%s',%d,'%s','%s','%s',"
// and the last argument.
void COnlineCalls::AppendEntry(std::string& out, const ONLINEPERS& e) {
    out += kCallStart;
    AppendInt(out, e.Num0, 2);
    out += ",'";
    AppendText(out, e.Login, e.utf8);
    out += "',";
    AppendInt(out, e.Id);
    out += ",'";
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(e.Align), std::chars_format::general, 6);
    out.append(buf, r.ptr);
    out += "','";
    AppendText(out, e.Klan, e.utf8);
    out += "','";
    AppendInt(out, e.Level);
    out += "','";
    AppendInt(out, e.Sleep);
    out += "','";
    AppendInt(out, e.Travma);
    out += "','";
    AppendInt(out, e.City);
    out += "','";
    AppendText(out, e.Att, e.utf8);
    out += "',";
    AppendInt(out, e.Num10);
    out += ',';
    AppendInt(out, e.Num11);
    out += ",'";
    AppendText(out, e.Text12, e.utf8);
    out += "',";
    AppendInt(out, e.Num13);
    out += ",'";
    AppendText(out, e.Text14, e.utf8);
    out += "','";
    AppendText(out, e.Text15, e.utf8);
    out += "','";
    AppendText(out, e.Text16, e.utf8);
    out += "',";
    if (e.Text17.empty() || e.Text17[0] == '0') {
        out += '0';
    } else {
        out += '\'';
        AppendText(out, e.Text17, e.utf8);
        out += '\'';
    }
    out += ");\n";
}

}  // namespace qv
