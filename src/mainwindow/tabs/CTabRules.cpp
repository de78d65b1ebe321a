/*
 * Pure string rules over Windows-1251 addresses, with host names taken from the deployment
 * settings through Hosts(). Item names are cut out of an address's path by fixed prefix and suffix
 * lengths; page addresses and scripts are assembled by concatenation with escaping; DisplayAddress
 * turns runs of percent-escaped high bytes back into readable UTF-8.
 */
#include "mainwindow/tabs/CTabRules.h"

#include "core/CResource.h"
#include "core/Cp1251.h"
#include "core/Utf8.h"
#include "core/Deployment.h"
#include "core/text/TextEscape.h"

namespace qv {

namespace {

bool Contains(const std::string& s, const std::string& what) { return s.find(what) != std::string::npos; }

// The path of an address: from the first '/' after "scheme://host".
std::string PathOf(const std::string& address) {
    // Without a scheme the search starts at 0, so the first slash anywhere begins the path; no
    // slash after the host gives an empty path.
    const size_t scheme = address.find("://");
    const size_t from = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t slash = address.find('/', from);
    return slash == std::string::npos ? std::string() : address.substr(slash);
}

}  // namespace

bool CTabRules::OnGameDomain(const std::string& address) {
    const Deployment& d = Hosts();
    // A leading dot is required, so only subdomains match, and the match is a substring anywhere
    // in the address, query included.
    return Contains(address, "." + d.Domain1()) || Contains(address, "." + d.Domain2());
}

std::string CTabRules::EncyclopediaItemName(const std::string& address) {
    if (address.empty() || !OnGameDomain(address)) return {};
    const std::string path = PathOf(address);
    if (Contains(address, "encicl/object")) {
        // "/encicl/object/NAME.html"
        if (path.size() <= 15 + 5) return {};
        // 15 is the length of "/encicl/object/" and 5 of ".html": "/encicl/object/sword.html" (25
        // characters) gives "sword"; paths of 20 characters or fewer give no name.
        return path.substr(15, path.size() - 15 - 5);
    }
    if (Contains(address, Hosts().itemLibraryHost + "/item-")) {
        // "/item-NAME"
        if (path.size() <= 6) return {};
        // 6 is the length of "/item-"; a bare "/item-" gives no name.
        return path.substr(6);
    }
    return {};
}

std::string CTabRules::EncyclopediaAddress(const std::string& itemName, int browserVersion) {
    return PageLibraryUrl("encitem.htm", itemName, browserVersion);
}

std::string CTabRules::InfScript(int showinf, const std::string& login) {
    // Any showinf other than 1, or an empty login, gives an empty answer.
    if (showinf != 1 || login.empty()) return {};
    // The login is escaped before it goes into the script's query string.
    return "<script type=\"text/javascript\" src=\"http://" + Hosts().runeSite +
           "/extjs/user.js?user=" + TextEscape::EscapeAll(login) + "\"></script>";
}

bool CTabRules::IsInfoAddress(const std::string& address) {
    const Deployment& d = Hosts();
    return Contains(address, "." + d.Domain1() + "/inf.pl") || Contains(address, "." + d.Domain2() + "/inf.pl");
}

bool CTabRules::IsDresserAddress(const std::string& address) { return Contains(address, "voderurov.chm"); }

std::vector<std::string> CTabRules::DresserScripts() {
    const std::string img = "'http://" + Hosts().imageHost;
    struct Path {
        const char* name;
        const char* path;
    } paths[] = {
        {"baseImgPath", "/i/"},
        {"itemImgPath", "/i/items/"},
        {"charImgPath", "/i/chars/"},
        {"clanImgPath", "/i/klan/"},
        {"brandImgPath", "/i/city/brand/"},
        {"trickResourceImgPath", "/i/misc/micro/"},
        {"hpMeterGreenImg", "/i/misc/bk_life_green.gif"},
        {"manaMeterImg", "/i/misc/bk_life_beg_33.gif"},
        {"trickImgPath", "/i/misc/icons/"},
        {"iconImgPath", "/i/misc/icons/icon_"},
        {"toothImgPath", "/i/misc/"},
    };
    // The flags script runs first, then a single script assigning every image path and the
    // character-page address format.
    std::vector<std::string> scripts{"dressOptions.hasGetDSCharInfo = true; dressOptions.embeddedMode = true;"};
    std::string assign;
    for (const Path& p : paths) assign += std::string(p.name) + " = " + img + p.path + "';";
    assign += "charInfoUrlFormat = 'http://" + Hosts().capitalCityHost + "/inf.pl?login=';";
    scripts.push_back(assign);
    return scripts;
}

std::string CTabRules::CharacterAddress(const std::string& cityHost, const std::string& name) {
    // The whole address, scheme and host included, goes through EscapeUrl, not only the name.
    return TextEscape::EscapeUrl("http://" + cityHost + "/inf.pl?login=" + name);
}

std::string CTabRules::DisplayAddress(const std::string& address) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // The byte of an escape at i beyond ASCII, else -1.
    auto highByte = [&](size_t i) -> int {
        // An escape needs both hex digits inside the string; a first digit below 8 is an ASCII
        // byte, so "%41" stays as typed.
        if (i + 2 >= address.size() || address[i] != '%') return -1;
        const int h = hex(address[i + 1]), l = hex(address[i + 2]);
        if (h < 0 || l < 0 || h < 8) return -1;
        return h * 16 + l;
    };
    std::string out;
    size_t i = 0;
    while (i < address.size()) {
        std::string run;
        while (i < address.size()) {
            const int b = highByte(i);
            if (b < 0) break;
            run += static_cast<char>(b);
            i += 3;
        }
        // High escapes are gathered into one run so a multi-byte letter is judged whole: "%D0%B0"
        // is valid UTF-8 and is kept as is, while a lone "%E0" is not and is converted from
        // Windows-1251.
        if (!run.empty()) {
            out += IsValidUtf8(run) ? run : Cp1251::ToUtf8(run);
            continue;
        }
        // Any character that does not start a high escape is copied unchanged, one at a time.
        out += address[i++];
    }
    return out;
}

}  // namespace qv
