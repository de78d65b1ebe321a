#pragma once
// The deployment values: the game's host names and domains,
// the program's home host, the order site, the rune site, the trade-information service, the
// visit counter and the seller's contact data. They live in the `hosts` section of
// inf/common.xml (one attribute per field, names as below); a missing or empty attribute keeps
// the compiled-in default. Every later Part reads host names through Hosts().
//
// All values are plain ASCII (host names without scheme, no trailing '/').

#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace qv {

struct Deployment {
    // Attribute name in <hosts .../>   // default
    std::string domainWord = "arenagame";                   // domainWord
    std::string domainSuffix1 = ".arenagame.com";           // domainSuffix1
    std::string domainSuffix2 = ".arenagame.ru";            // domainSuffix2
    std::string forumHost = "forum.arenagame.com";          // forum
    std::string imageHost = "img.arenagame.com";            // image
    std::string mainHost = "www.arenagame.com";             // main   (the game's "www" site)
    std::string capitalCityHost = "capitalcity.arenagame.com";  // capitalCity
    std::string cityHostFormat = "%scity.arenagame.com";    // cityHostFormat (%s = city word)
    std::string dungeonHost = "dungeon.arenagame.com";      // dungeon
    std::string newCapitalHost = "newcapitalcity.arenagame.com";  // newCapital
    std::string itemLibraryHost = "lib.arenagame.com";      // itemLibrary
    std::string ratingHost = "top.arenagame.com";           // rating
    std::string orderDomain = "orvane-order.org";           // orderDomain
    std::string orderSite = "www.orvane-order.org";         // orderSite
    std::string runeSite = "runes.example.org";             // runeSite
    std::string tradeInfoHost = "trade.example.org";        // tradeInfo
    std::string siteHost = "home.quovant.example";          // siteHost  (program's home host)
    std::string aboutHost = "home.quovant.example";         // aboutHost
    std::string counterHost;                                // counter   (empty = counter off)
    // The one seller with contact data (seller list page). Fictional.
    std::string sellerNick = "Торговец Пример";             // sellerNick (UTF-8)
    std::string sellerEmail = "seller@trade.example.org";   // sellerEmail
    std::string sellerMessenger = "100000001";              // sellerMessenger
    std::string sellerPayUrl1 = "http://trade.example.org/pay1";  // sellerPayUrl1
    std::string sellerPayUrl2 = "http://trade.example.org/pay2";  // sellerPayUrl2
    // The outside currency exchangers of the menu "Финансы": full addresses (http:// or
    // https://). Empty = no such exchanger here; its menu entry is hidden.
    std::string exchanges[5];                               // exchange0 ... exchange4

    // The exchanger address of number n (0 ... 4); "" when none is set or n is out of range.
    std::string Exchange(int n) const;

    // The game's two domain names without the leading dot ("arenagame.com", "arenagame.ru").
    std::string Domain1() const;
    std::string Domain2() const;
    // The host of a city from its word: cityHostFormat with %s replaced ("sun" ->
    // "suncity.arenagame.com").
    std::string CityHost(const std::string& word) const;
    // True when host ends with either domain suffix or equals a domain (case-insensitive).
    bool IsGameHost(const std::string& host) const;

    // Reads the attributes of a `hosts` element over the defaults (missing/empty = default).
    void LoadFrom(pugi::xml_node hosts);
    // Writes every value as an attribute of hosts (used to ship the default file and by tests).
    void SaveTo(pugi::xml_node hosts) const;
    // (attribute name, value) in declaration order.
    std::vector<std::pair<std::string, std::string>> Values() const;
};

// The process-wide deployment values: the compiled-in defaults until SetHosts is called
// (the data module calls it after opening inf/common.xml).
const Deployment& Hosts();
void SetHosts(const Deployment& values);

}  // namespace qv
