#pragma once
// Small routines that live beside the download workers: the page-script kind of an address,
// the frame-name tests, the city buttons of the log request form and the version text.

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace qv {

class TransferUtils {
public:
    // The number of the first marker the address contains, in this order: "buttons.pl?battle="
    // 0, "shop.pl" 1, "commission.pl" 2, "exchange.pl?setkredit=" 3, "dungeon.pl" /
    // "dungeon0.pl" / "dungeon1.pl" 4, "station.pl" 5, "repare.pl" 6, "post.pl" 7, "vote.pl" 8,
    // "flshop.pl" 9, "dtower.pl" 10, "bank.pl" 11, "house.pl" 12, "main.pl" 13; -1 for none.
    static int PageScriptKind(std::string_view address);
    // The frame name starts with "main" / "head" (shorter names fail).
    static bool IsMainFrameName(std::string_view name);
    static bool IsHeadFrameName(std::string_view name);

    // The script and buttons of the log request form for the cities element (its children
    // with the attributes caption and subHost), as Windows-1251 text.
    static std::string BuildCityButtons(pugi::xml_node cities);

    // "major.minor.release.build" of a file; the program's own when fileName is empty or
    // names the running program. Other files carry no version on this system: "".
    static std::string VersionText(const std::string& fileName = {});
};

}  // namespace qv
