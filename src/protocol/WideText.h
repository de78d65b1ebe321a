/*
 * Converts between the interface's UTF-16 texts and UTF-8 by hand, one code point at a time:
 * decode a surrogate pair or a multi-byte sequence, then encode it in the other form.
 */
#pragma once
// UTF-16 <-> UTF-8 for the wide texts of the exported interface. Unpaired surrogates and
// malformed bytes become U+FFFD.

#include <string>
#include <string_view>

namespace qv::wire {

inline std::string Utf16ToUtf8(const char16_t* text) {
    std::string out;
    if (!text) return out;
    for (const char16_t* p = text; *p; ++p) {
        char32_t c = *p;
        // p[1] may be read here because a high surrogate is never the terminator, so at worst p[1]
        // is the terminating 0. For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600, which is written as four bytes.
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

inline std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t c = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            // A sequence cut off by the end of the text consumes only its lead byte and yields
            // U+FFFD.
            if (i + len > text.size()) {
                len = 1;
            } else {
                // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three,
                // 0x07 for four. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
                c = b & (0x7F >> len);
                for (size_t k = 1; k < len; ++k) {
                    const unsigned char cb = static_cast<unsigned char>(text[i + k]);
                    // On a byte that is not a continuation byte, only the lead byte is consumed,
                    // so the offending byte is decoded again on its own.
                    if ((cb & 0xC0) != 0x80) {
                        c = 0xFFFD;
                        len = 1;
                        break;
                    }
                    c = (c << 6) | (cb & 0x3F);
                }
            }
        }
        i += len;
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            // A four-byte lead can encode values up to 0x1FFFFF, and anything past 0x10FFFF
            // becomes U+FFFD.
            out += static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c);
        }
    }
    return out;
}

}  // namespace qv::wire
