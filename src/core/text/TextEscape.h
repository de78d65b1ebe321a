#pragma once
// Escaping of game text (Windows-1251 bytes) for addresses, query values and pages.

#include <string>
#include <string_view>

namespace qv {

class TextEscape {
public:
    // Bytes 1-32, "[\]^", "#%';<>`" and 123 and above become "%XX" (upper-case hex).
    static std::string EscapeUrl(std::string_view text);
    // Every byte that is not a digit, an ASCII letter or NUL becomes "%XX". Takes 8-bit text
    // (Windows-1251); convert UTF-8 with Cp1251::FromUtf8 first.
    static std::string EscapeAll(std::string_view text);
    // "&#+/ ?%" escaped, everything else unchanged.
    static std::string EscapeQueryValue(std::string_view text);
    // & < > " ' as character references, for text placed into a page or an attribute.
    static std::string EscapeHtml(std::string_view text);
    // The first "%" (only the first) becomes "%25", then blank, "+", "#", "?" are escaped.
    static std::string EncodeSpaces(std::string_view text);
    // "%20", "%2B", "%23", "%3F" decoded, and last "%25".
    static std::string DecodeSpaces(std::string_view text);
};

}  // namespace qv
