#pragma once
// A battle application posted to the city's zayavka.pl (a physical, group or chaotic request,
// as the client's request templates post them): read from the form and described for the page
// that shows it among the applications. Texts are Windows-1251.

#include <map>
#include <string>

namespace qvdemo {

class BattleApplication {
public:
    using Form = std::map<std::string, std::string>;
    // True when the form is such a request (level fiz, group or haos with "open"); then the
    // page values TYPE, DETAILS, COMMENT and LEVEL are filled.
    static bool Describe(const Form& form, const std::string& poster, std::map<std::string, std::string>& values);
};

}  // namespace qvdemo
