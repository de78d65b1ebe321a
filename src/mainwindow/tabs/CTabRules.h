#pragma once
// What the tab bar decides from addresses and page calls, without a widget: the item name of
// an encyclopedia redirect, the rune script of a character information page, the dresser's
// set-up scripts and the marks of character information addresses. Texts are Windows-1251.

#include <string>
#include <vector>

namespace qv {

class CTabRules {
public:
    // The item name when the address is an item page of the game (its encyclopedia or its item
    // library), else "". The caller redirects only when the item is known.
    static std::string EncyclopediaItemName(const std::string& address);
    // The page-library address of the program's own item page.
    static std::string EncyclopediaAddress(const std::string& itemName, int browserVersion);
    // The answer to QVInfScript: a script element loading the rune site's information for the
    // character when showinf is 1, else "" (the page must show nothing).
    static std::string InfScript(int showinf, const std::string& login);
    // True for a character information page of the game.
    static bool IsInfoAddress(const std::string& address);
    // True for the dresser page (it needs the game's image folders).
    static bool IsDresserAddress(const std::string& address);
    // The scripts run in the dresser page, in order.
    static std::vector<std::string> DresserScripts();
    // The information page of a character on a random city host, escaped as an address.
    static std::string CharacterAddress(const std::string& cityHost, const std::string& name);
    // An address as the address box shows it (UTF-8 in and out): the percent-escapes of letters
    // beyond ASCII read as text (the game's are Windows-1251, other sites' UTF-8); escapes of
    // ASCII characters stay, so the address keeps its parts.
    static std::string DisplayAddress(const std::string& address);

private:
    static bool OnGameDomain(const std::string& address);
};

}  // namespace qv
