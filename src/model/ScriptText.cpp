/*
 * Escapes byte strings for JavaScript literals one character at a time, and hands HTML escaping to
 * TextEscape.
 */
#include "model/ScriptText.h"

#include "core/text/TextEscape.h"

#include <cstdio>

namespace qv {

std::string JsEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\'': out += "\\'"; break;
        case '"': out += "\\\""; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '/':
            // Only a slash right after '<' is escaped, so "</" becomes "<\/" and every other slash
            // stays.
            out += (i > 0 && text[i - 1] == '<') ? "\\/" : "/";
            break;
        default:
            // Other control bytes become hex escapes, so 0x01 gives "\x01". Bytes from 0x80 up
            // pass unchanged, which keeps Windows-1251 letters.
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

std::string HtmlEscape(std::string_view text)
{
    return TextEscape::EscapeHtml(text);
}

}  // namespace qv
