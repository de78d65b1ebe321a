/*
 * Small helpers for page handling. PageScriptKind and the frame-name tests look only at text,
 * BuildCityButtons writes HTML for a log form from an XML element, and VersionText reports the
 * program's own version.
 */
#include "transfers/TransferUtils.h"

#include "core/Cp1251.h"

#include <cstdio>
#include <filesystem>

namespace qv {

int TransferUtils::PageScriptKind(std::string_view address) {
    struct Marker { const char* text; int kind; };
    static constexpr Marker kMarkers[] = {
        {"buttons.pl?battle=", 0}, {"shop.pl", 1}, {"commission.pl", 2}, {"exchange.pl?setkredit=", 3},
        {"dungeon.pl", 4}, {"dungeon0.pl", 4}, {"dungeon1.pl", 4}, {"station.pl", 5}, {"repare.pl", 6},
        {"post.pl", 7}, {"vote.pl", 8}, {"flshop.pl", 9}, {"dtower.pl", 10}, {"bank.pl", 11},
        {"house.pl", 12}, {"main.pl", 13},
    };
    // The first marker in table order that occurs anywhere in the address wins, so
    // "buttons.pl?battle=1&x=main.pl" gives 0.
    for (const auto& m : kMarkers)
        if (address.find(m.text) != std::string_view::npos) return m.kind;
    return -1;
}

// "main2" passes, and "mai" fails the size test before substr is reached.
bool TransferUtils::IsMainFrameName(std::string_view name) { return name.size() >= 4 && name.substr(0, 4) == "main"; }

bool TransferUtils::IsHeadFrameName(std::string_view name) { return name.size() >= 4 && name.substr(0, 4) == "head"; }

std::string TransferUtils::BuildCityButtons(pugi::xml_node cities) {
    std::string s =
        "\n<script language=javascript>function LogCity(city){var form=document.forms(0);var url ='http://'+city+"
        "'/zayavka.pl?logs='+form.logs.value.replace(/\\./g,'_')+'&filter='+form.filter.value;location.href=url;}"
        "</script>\r\n<div id='qvzav'>";
    for (pugi::xml_node c = cities.first_child(); c; c = c.next_sibling()) {
        // Text and comment children are skipped. Each element gives one button, whose caption and
        // subHost pugixml reads as UTF-8 and which are converted here to cp1251.
        if (c.type() != pugi::node_element) continue;
        s += "<INPUT TYPE=button value='";
        s += Cp1251::FromUtf8(c.attribute("caption").value());
        s += "' onclick=\"LogCity('";
        s += Cp1251::FromUtf8(c.attribute("subHost").value());
        s += "');\">";
    }
    s += "</div>";
    return s;
}

std::string TransferUtils::VersionText(const std::string& fileName) {
    bool own = fileName.empty();
    if (!own) {
        std::error_code ec;
        // canonical resolves links, so a link to the running program counts as the program itself.
        // An error in either call leaves own false and the result empty.
        const auto self = std::filesystem::canonical("/proc/self/exe", ec);
        const auto other = std::filesystem::canonical(fileName, ec);
        own = !ec && self == other;
    }
    if (!own) return {};
    int v[4] = {0, 0, 0, 0};
    if (std::sscanf(QV_VERSION_TEXT, "%d.%d.%d.%d", &v[0], &v[1], &v[2], &v[3]) < 1) return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d.%d.%d.%d", v[0], v[1], v[2], v[3]);
    return buf;
}

}  // namespace qv
