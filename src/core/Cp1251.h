#pragma once
#include <string>
#include <string_view>

namespace qv {

// The one codec between game text (Windows-1251 bytes) and UTF-8 (documents, PCRE2, the UI).
class Cp1251 {
public:
    // Windows-1251 bytes to UTF-8. Every byte has a form (0x98 maps to U+0098).
    static std::string ToUtf8(std::string_view cp1251);
    // UTF-8 to Windows-1251. Characters with no Windows-1251 form, and malformed
    // sequences, become '?'.
    static std::string FromUtf8(std::string_view utf8);
    // The Unicode code point of one Windows-1251 byte.
    static char32_t ToUnicode(unsigned char c);
    // The Windows-1251 byte of a code point, or '?' when it has none.
    static char FromUnicode(char32_t cp);
    // Lower/upper case of one Windows-1251 byte (Latin and Cyrillic letters, Ё/ё).
    static unsigned char ToLower(unsigned char c);
    static unsigned char ToUpper(unsigned char c);
    static std::string Lower(std::string_view cp1251);
    static std::string Upper(std::string_view cp1251);
};

} // namespace qv
