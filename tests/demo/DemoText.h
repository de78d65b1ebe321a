#pragma once
// Texts as the demo site speaks them: Windows-1251 bytes, percent-escaped in addresses and forms.

#include <iconv.h>

#include <cctype>
#include <string>

namespace qvtest {

// UTF-8 test literals as the Windows-1251 bytes the site speaks.
inline std::string Cp(const std::string& utf8) {
    iconv_t cd = iconv_open("CP1251", "UTF-8");
    std::string out(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size(), outLeft = out.size();
    char* dst = out.data();
    iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

// Every byte but letters and digits as %XX.
inline std::string Percent(const std::string& bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace qvtest
