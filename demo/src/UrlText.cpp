/*
 * Text helpers for the site: URL percent decoding and encoding, parsing of query strings and form
 * bodies, cookie lookup, quoting for script strings, and conversion of UTF-8 input to
 * Windows-1251. ParseForm relies on LooksLikeUtf8 and ToCp1251, so form values reach the router as
 * Windows-1251 whether the browser sent UTF-8 or Windows-1251.
 */
#include "UrlText.h"

#include <cstdint>

namespace qvdemo {

namespace {

// Returns -1 for a character that is not a hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Code points 0x410 to 0x44F map in order onto bytes 0xC0 to 0xFF, so 0x410 gives 0xC0; code
// points below 0x80 are kept, the listed ones are mapped one by one, and any other becomes '?'.
char Cp1251Of(std::uint32_t cp) {
    if (cp < 0x80) return static_cast<char>(cp);
    if (cp >= 0x410 && cp <= 0x44F) return static_cast<char>(0xC0 + (cp - 0x410));
    switch (cp) {
        case 0x401: return static_cast<char>(0xA8);   // Ё
        case 0x451: return static_cast<char>(0xB8);   // ё
        case 0xAB: return static_cast<char>(0xAB);    // «
        case 0xBB: return static_cast<char>(0xBB);    // »
        case 0xA0: return static_cast<char>(0xA0);    // no-break space
        case 0xA9: return static_cast<char>(0xA9);    // ©
        case 0xB0: return static_cast<char>(0xB0);    // °
        case 0x2013: return static_cast<char>(0x96);  // –
        case 0x2014: return static_cast<char>(0x97);  // —
        case 0x2022: return static_cast<char>(0x95);  // •
        case 0x2026: return static_cast<char>(0x85);  // …
        case 0x2116: return static_cast<char>(0xB9);  // №
        default: return '?';
    }
}

}  // namespace

std::string UrlText::Decode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+' && plusIsSpace) {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() &&
                   HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string UrlText::Encode(std::string_view bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        // Only unreserved characters pass; every other byte becomes %XX in uppercase hex, so a
        // space gives "%20" and byte 0xC0 gives "%C0".
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::map<std::string, std::string> UrlText::ParseForm(std::string_view text) {
    std::map<std::string, std::string> fields;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t amp = text.find('&', pos);
        std::string_view pair = text.substr(pos, amp == std::string_view::npos ? std::string_view::npos : amp - pos);
        // Empty pairs from "&&" are skipped. A pair without '=' gets an empty value, and for a
        // repeated name emplace keeps the first value.
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            std::string name = Decode(pair.substr(0, eq), true);
            std::string value = eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1), true);
            // Only values are converted; names stay as decoded.
            if (LooksLikeUtf8(value)) value = ToCp1251(value);
            fields.emplace(std::move(name), std::move(value));
        }
        if (amp == std::string_view::npos) break;
        pos = amp + 1;
    }
    return fields;
}

std::string UrlText::CookieValue(std::string_view header, std::string_view name) {
    size_t pos = 0;
    while (pos < header.size()) {
        size_t end = header.find(';', pos);
        std::string_view item = header.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        size_t eq = item.find('=');
        if (eq != std::string_view::npos && item.substr(0, eq) == name) return std::string(item.substr(eq + 1));
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return {};
}

// True only when at least one byte is 0x80 or above and every such byte starts a complete sequence
// of continuation bytes, so pure ASCII gives false. A lone 0xE9 followed by ASCII fails the
// continuation check.
bool UrlText::LooksLikeUtf8(std::string_view bytes) {
    bool high = false;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t len = 1;
        if (c < 0x80) {
            ++i;
            continue;
        }
        high = true;
        if ((c & 0xE0) == 0xC0 && c >= 0xC2) len = 2;
        else if ((c & 0xF0) == 0xE0) len = 3;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4) len = 4;
        else return false;
        if (i + len > bytes.size()) return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return high;
}

std::string UrlText::ToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = 0;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // A sequence cut off by the end of the input adds one '?' and stops.
        if (i + len > utf8.size()) {
            out += '?';
            break;
        }
        // Continuation bytes are not checked here; ParseForm only calls this after LooksLikeUtf8.
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += Cp1251Of(cp);
        i += len;
    }
    return out;
}

std::string UrlText::JsQuote(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // "</" would end an enclosing <script> block.
        if (c == '/' && i > 0 && text[i - 1] == '<') {
            out += "\\/";
            continue;
        }
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\'': out += "\\'"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': break;
            default: out += c;
        }
    }
    return out;
}

// Only A to Z are changed; bytes from 0x80 up, Cyrillic included, stay as they are.
std::string UrlText::LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace qvdemo
