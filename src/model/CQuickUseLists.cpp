/*
 * Builds the main menu's quick-use lists from the user's element, and the script text their items
 * run. Group merges copies that share a picture: it sums their uses, points at the most used copy,
 * sorts by the lowered img=uses key and writes the captions. The script builders convert UTF-8
 * attributes to Windows-1251 and escape them for a script literal or a URL. StorePetFoods is the
 * only function that changes the document.
 */
#include "model/CQuickUseLists.h"

#include <algorithm>
#include <cstdio>

#include "core/Cp1251.h"
#include "model/ScriptText.h"
#include "core/text/TextEscape.h"

namespace qv {

namespace {

// A decimal number made only of digits (blanks around allowed), else 0.
int Number(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // The limit of nine digits keeps n within int, at most 999999999. Only spaces are trimmed, so
    // " 12 " gives 12, while "-3" and "1a" give 0.
    if (text.empty() || text.size() > 9) return 0;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// A null pointer is treated as empty text.
std::string To1251(const char* utf8) { return Cp1251::FromUtf8(utf8 ? utf8 : ""); }

std::string Js(const char* utf8) { return JsEscape(To1251(utf8)); }

// The first child with an id attribute and a matching caption decides the result. If its id is
// empty, the search ends with no script and later children are not tried.
std::string SetScript(pugi::xml_node user, const char* list, std::string_view caption, const char* prefix) {
    for (pugi::xml_node c : user.child(list).children()) {
        if (!c.attribute("id")) continue;
        if (caption != c.attribute("caption").as_string()) continue;
        const std::string id = c.attribute("id").as_string();
        if (id.empty()) return {};
        return std::string("top.QV.loadPage('") + prefix + Js(id.c_str()) + "');";
    }
    return {};
}

}  // namespace

// "3/10" gives 3; without a "/", the whole text is read.
int CQuickUseLists::UsedCount(std::string_view durability) {
    const size_t slash = durability.find('/');
    return Number(durability.substr(0, slash == std::string_view::npos ? durability.size() : slash));
}

// Example: name "Scroll (x3)" with durability "2/5" gives 3 x (5 - 2) = 9. A count that is not a
// number, as in "(xab)", gives 0 uses. The maximum is read from at most five characters after the
// "/".
int CQuickUseLists::RemainingUses(std::string_view name, std::string_view durability) {
    int count = 1;
    const size_t x = name.find("(x");
    if (x != std::string_view::npos) {
        std::string_view rest = name.substr(x + 2);
        const size_t close = rest.find(')');
        count = Number(rest.substr(0, close == std::string_view::npos ? rest.size() : close));
    }
    const size_t slash = durability.find('/');
    if (slash == std::string_view::npos) return 0;
    const int used = Number(durability.substr(0, slash));
    const int maximum = Number(durability.substr(slash + 1, 5));
    return count * (maximum - used);
}

std::string CQuickUseLists::BaseName(std::string_view name) {
    const size_t x = name.find("(x");
    return std::string(x == std::string_view::npos ? name : name.substr(0, x));
}

std::vector<QuickUseEntry> CQuickUseLists::Group(const std::vector<pugi::xml_node>& items, const char* usesFormat) {
    std::vector<QuickUseEntry> entries;
    for (size_t i = 0; i < items.size(); ++i) {
        const pugi::xml_node item = items[i];
        const std::string img = item.attribute("img").as_string();
        const char* durability = item.attribute("durability").as_string();
        const int uses = RemainingUses(item.attribute("name").as_string(), durability);
        // Copies group only when their img strings are exactly equal.
        auto it = std::find_if(entries.begin(), entries.end(), [&](const QuickUseEntry& e) { return e.img == img; });
        if (it == entries.end()) {
            entries.push_back({img, uses, static_cast<int>(i), {}});
            continue;
        }
        it->uses += uses;
        // The entry moves to a copy only when it has a strictly higher used count, so ties keep
        // the earliest copy. For example, copies at 1/5 and then 3/5 leave index on the second.
        if (UsedCount(items[static_cast<size_t>(it->index)].attribute("durability").as_string()) <
            UsedCount(durability))
            it->index = static_cast<int>(i);
    }
    // Each group has a distinct img, so the order comes mostly from the lowered img; the uses
    // digits compare as text.
    auto key = [](const QuickUseEntry& e) {
        return Cp1251::Lower(Cp1251::FromUtf8(e.img + "=" + std::to_string(e.uses)));
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const QuickUseEntry& a, const QuickUseEntry& b) { return key(a) < key(b); });
    for (QuickUseEntry& e : entries) {
        char uses[64];
        // The text is cut to 63 bytes at most. The caption uses the name of the copy that index
        // points at, with its "(x" multiplier removed.
        std::snprintf(uses, sizeof uses, usesFormat, e.uses);
        e.caption = BaseName(items[static_cast<size_t>(e.index)].attribute("name").as_string()) + uses;
    }
    return entries;
}

std::vector<QuickUseEntry> CQuickUseLists::Elixirs(pugi::xml_node user) {
    std::vector<pugi::xml_node> items;
    for (pugi::xml_node c : user.child("elixirs").children()) items.push_back(c);
    return Group(items, " (глотков %d)");
}

std::vector<QuickUseEntry> CQuickUseLists::Spells(pugi::xml_node user) {
    std::vector<pugi::xml_node> items;
    for (pugi::xml_node c : user.child("magic").children()) items.push_back(c);
    for (pugi::xml_node c : user.child("stuff").children()) items.push_back(c);
    return Group(items, " (кастов %d)");
}

// Counts the children of magic and then of stuff, in the same order that Spells passes to Group.
// An index from a Spells entry therefore finds the same element here.
pugi::xml_node CQuickUseLists::SpellByIndex(pugi::xml_node user, int combined) {
    if (combined < 0) return {};
    int i = 0;
    for (const char* list : {"magic", "stuff"})
        for (pugi::xml_node c : user.child(list).children())
            if (i++ == combined) return c;
    return {};
}

pugi::xml_node CQuickUseLists::SpellByImage(pugi::xml_node user, std::string_view img) {
    for (const char* list : {"magic", "stuff"})
        for (pugi::xml_node c : user.child(list).children())
            if (img == c.attribute("img").as_string()) return c;
    return {};
}

std::vector<std::string> CQuickUseLists::Captions(pugi::xml_node user, const char* list) {
    std::vector<std::string> out;
    for (pugi::xml_node c : user.child(list).children()) out.push_back(c.attribute("caption").as_string());
    return out;
}

std::string CQuickUseLists::ComplectScript(pugi::xml_node user, std::string_view caption) {
    return SetScript(user, "complects", caption, "/main.pl?skmp=");
}

std::string CQuickUseLists::PriemScript(pugi::xml_node user, std::string_view caption) {
    return SetScript(user, "priems", caption, "/main.pl?edit=0.1&trick_set=");
}

// index follows the order of the elixirs children, as the index of an Elixirs entry does. The
// minutes argument is added only when it is positive.
std::string CQuickUseLists::ElixirScript(pugi::xml_node user, int index) {
    if (index < 0) return {};
    int i = 0;
    for (pugi::xml_node c : user.child("elixirs").children()) {
        if (i++ != index) continue;
        // The effect's time from the inventory page, when it named one.
        const int minutes = c.attribute("minutes").as_int(0);
        return "top.QV.drinkElixir('" + Js(c.attribute("img").as_string()) + "','" +
               Js(c.attribute("name").as_string()) + "'" + (minutes > 0 ? "," + std::to_string(minutes) : "") +
               ")";
    }
    return {};
}

std::string CQuickUseLists::UseCastScript(pugi::xml_node element, std::string_view target1251,
                                          std::string_view param21251, bool withParam2) {
    // The target goes into the query only when param1 is non-empty, and param2 only when
    // withParam2 is set and param2 is non-empty. "&n=-1" always ends the query, and the whole
    // query is escaped for the double-quoted literal.
    std::string query = "use=" + To1251(element.attribute("img").as_string());
    if (*element.attribute("param1").as_string()) {
        query += "&param=" + TextEscape::EscapeUrl(target1251);
        if (withParam2 && *element.attribute("param2").as_string())
            query += "&param2=" + TextEscape::EscapeUrl(param21251);
    }
    query += "&n=-1";
    return "top.QV.useCast(\"" + JsEscape(query) + "\");";
}

std::string CQuickUseLists::AddSysScript(std::string_view text1251) {
    return "top.QV.addSys('" + JsEscape(text1251) + "');";
}

// A null user changes nothing. Otherwise every old child is removed, and only the links containing
// "&eat=pet" are stored, as UTF-8 href values.
void CQuickUseLists::StorePetFoods(pugi::xml_node user, const std::vector<std::string>& links1251) {
    if (!user) return;
    pugi::xml_node foods = user.child("PetFoods");
    if (!foods) foods = user.append_child("PetFoods");
    while (pugi::xml_node c = foods.first_child()) foods.remove_child(c);
    for (const std::string& link : links1251)
        if (link.find("&eat=pet") != std::string::npos)
            foods.append_child("item").append_attribute("href").set_value(Cp1251::ToUtf8(link).c_str());
}

// Only the first stored food is used. The result is empty when there is no PetFoods element or
// when its first child has no href.
std::string CQuickUseLists::PetFeedAddress(pugi::xml_node user) {
    const pugi::xml_node first = user.child("PetFoods").first_child();
    const std::string href = first.attribute("href").as_string();
    if (href.empty()) return {};
    return To1251(href.c_str()) + "&autoback";
}

}  // namespace qv
