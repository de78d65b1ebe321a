/*
 * Escapes 8-bit text byte by byte: each function builds a new string, copying kept bytes and
 * turning chosen ones into percent escapes or HTML character references. AppendHex writes one byte
 * as "%" and two upper-case hex digits. EncodeSpaces and DecodeSpaces instead work by whole-string
 * replacements, so the order of their steps decides the result.
 */
#include "core/text/TextEscape.h"

#include "core/text/TextReplace.h"

namespace qv {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// High nibble first, then low: byte 0xE0 gives "%E0", and byte 32 gives "%20".
void AppendHex(std::string& out, unsigned char b) {
    out += '%';
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

}  // namespace

std::string TextEscape::EscapeHtml(std::string_view text) {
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

std::string TextEscape::EscapeUrl(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // Tested by byte value: 91-94 are "[\]^", and 123 and up covers "{|}~", DEL and every
        // Windows-1251 letter; byte 0 is kept as is, and "a b" gives "a%20b".
        const bool escape = (b >= 1 && b <= 32) || (b >= 91 && b <= 94) || b == '#' || b == '%' ||
                            b == '\'' || b == ';' || b == '<' || b == '>' || b == '`' || b >= 123;
        if (escape)
            AppendHex(out, b);
        else
            out += ch;
    }
    return out;
}

std::string TextEscape::EscapeAll(std::string_view text) {
    std::string out;
    // Worst case, every byte becomes three characters.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // Byte 0 passes through unescaped; "a-b" gives "a%2Db".
        const bool keep = b == 0 || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        if (keep)
            out += ch;
        else
            AppendHex(out, b);
    }
    return out;
}

std::string TextEscape::EscapeQueryValue(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char ch : text) {
        // "%" is escaped too, so a literal percent survives decoding: "50%" gives "50%25".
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

std::string TextEscape::EncodeSpaces(std::string_view text) {
    std::string out(text);
    const std::size_t p = out.find('%');
    // This runs before the other replacements, so the "%" signs they add are left alone: "a b%"
    // gives "a b%25", then "a%20b%25".
    if (p != std::string::npos) out.replace(p, 1, "%25");
    out = TextReplace::ReplaceAll(out, " ", "%20");
    out = TextReplace::ReplaceAll(out, "+", "%2B");
    out = TextReplace::ReplaceAll(out, "#", "%23");
    out = TextReplace::ReplaceAll(out, "?", "%3F");
    return out;
}

std::string TextEscape::DecodeSpaces(std::string_view text) {
    // "%25" is decoded last, so "%2520" becomes "%20" and not a blank.
    std::string out = TextReplace::ReplaceAll(text, "%20", " ");
    out = TextReplace::ReplaceAll(out, "%2B", "+");
    out = TextReplace::ReplaceAll(out, "%23", "#");
    out = TextReplace::ReplaceAll(out, "%3F", "?");
    out = TextReplace::ReplaceAll(out, "%25", "%");
    return out;
}

}  // namespace qv
