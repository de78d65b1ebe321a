#pragma once
// Small text helpers of the demo site: address decoding, query and cookie fields, and the
// conversion of the site's UTF-8 source literals to the Windows-1251 bytes the game speaks.

#include <map>
#include <string>
#include <string_view>

namespace qvdemo {

class UrlText {
public:
    // Percent-decoding; with plusIsSpace a '+' becomes a blank (form bodies and queries).
    // Malformed escapes are kept as they are.
    static std::string Decode(std::string_view text, bool plusIsSpace);
    // Percent-encodes every byte that is not a letter, digit, '-', '_', '.' or '~'.
    static std::string Encode(std::string_view bytes);
    // name=value pairs separated by '&' (query strings and form bodies), decoded.
    // The first occurrence of a name wins. Values that arrive as UTF-8 (an address typed or
    // built outside the game's pages) are turned into Windows-1251 like the rest.
    static std::map<std::string, std::string> ParseForm(std::string_view text);
    // The value of one cookie from a Cookie header ("a=1; b=2"), not decoded; empty when absent.
    static std::string CookieValue(std::string_view header, std::string_view name);
    // Whether the text holds bytes above 127 that all form valid UTF-8 sequences (game text in
    // Windows-1251 practically never does: its letters are not followed by 80-BF bytes).
    static bool LooksLikeUtf8(std::string_view bytes);
    // UTF-8 to Windows-1251; characters without a Windows-1251 form become '?'.
    static std::string ToCp1251(std::string_view utf8);
    // Escapes a Windows-1251 text for a quoted JavaScript string, also inside an HTML <script>.
    static std::string JsQuote(std::string_view text);
    // Lower-cases ASCII letters.
    static std::string LowerAscii(std::string_view text);
};

// Shorthand for a UTF-8 literal that meets game text.
inline std::string W(std::string_view utf8) { return UrlText::ToCp1251(utf8); }

}  // namespace qvdemo
