#pragma once
// Small places of a city the client's commands reach: the bank's exchange rates, the moderators'
// pages (silence a character), the character's pet with its food, and a training fight against a
// dummy whose screen offers the battle object the client's attack keys drive.

#include <map>
#include <optional>
#include <string>

#include "HttpExchange.h"
#include "PageChoice.h"

namespace qvdemo {

class CityServices {
public:
    using Fields = std::map<std::string, std::string>;
    // The page for a request of a city host, or nothing for one the router answers itself.
    // me: the logged-in character (Windows-1251), empty for a guest; values: the character's
    // page values, which the chosen page takes over.
    static std::optional<PageChoice> Route(const HttpRequest& request, const std::string& path, const Fields& query,
                                           const std::string& me, const Fields& values);
    // The damage a strike at a zone (0 head ... 4 legs) deals to the dummy that blocks one zone.
    static int Damage(int attackZone, int blockZone, int round);
};

}  // namespace qvdemo
