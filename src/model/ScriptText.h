#pragma once
// Making game texts safe to place inside scripts and HTML that the client runs in pages.
// Both work on Windows-1251 bytes and keep every other byte as it is, so what the page shows
// is the text the game sent.

#include <string>
#include <string_view>

namespace qv {

// For a JavaScript string literal in single or double quotes: backslash, both quote
// characters, CR, LF and the other control bytes are written as escapes, and "</" as "<\/"
// so the text can never end a surrounding script element.
std::string JsEscape(std::string_view text);

// For HTML text and quoted attribute values: & < > " ' become character references.
std::string HtmlEscape(std::string_view text);

// HTML first, then JavaScript: a game text shown through innerHTML from a script literal.
inline std::string JsHtmlEscape(std::string_view text) { return JsEscape(HtmlEscape(text)); }

}  // namespace qv
