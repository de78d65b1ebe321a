/*
 * Finds which dungeon and floor a page shows. It reads two script variables from the page text and
 * matches the dungeon's name against the captions of the dungeon XML nodes. ScriptValue does the
 * text scan, and Read checks the values and turns them into zero-based indices.
 */
#include "pages/CDungeonPlace.h"

#include <cctype>

#include "core/Cp1251.h"

namespace qv {

namespace {

bool IdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A whole positive number, nothing else.
std::optional<int> Number(std::string_view s) {
    s = Trimmed(s);
    // Six digits at most keep n within int, since the largest possible value is 999999.
    if (s.empty() || s.size() > 6) return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

std::optional<std::string> CDungeonPlace::ScriptValue(std::string_view page, std::string_view name) {
    if (name.empty()) return std::nullopt;
    // Each occurrence is tried in turn; one inside a longer identifier, such as dungeonFloors for
    // dungeonFloor, is skipped.
    for (size_t at = page.find(name); at != std::string_view::npos; at = page.find(name, at + 1)) {
        const size_t end = at + name.size();
        if ((at > 0 && IdentifierChar(page[at - 1])) || (end < page.size() && IdentifierChar(page[end]))) continue;
        size_t i = end;
        while (i < page.size() && (page[i] == ' ' || page[i] == '\t')) ++i;
        // An assignment, not a comparison.
        if (i >= page.size() || page[i] != '=' || (i + 1 < page.size() && page[i + 1] == '=')) continue;
        ++i;
        while (i < page.size() && (page[i] == ' ' || page[i] == '\t')) ++i;
        if (i >= page.size()) return std::nullopt;
        const char quote = page[i];
        if (quote == '\'' || quote == '"') {
            std::string value;
            for (++i; i < page.size() && page[i] != quote; ++i) {
                if (page[i] == '\n') return std::nullopt;  // an unterminated text
                // A backslash makes the next character literal, so \' puts a quote into the value.
                if (page[i] == '\\' && i + 1 < page.size()) ++i;
                value += page[i];
            }
            if (i >= page.size()) return std::nullopt;
            return value;
        }
        // An unquoted value must be digits: dungeonFloor = 3; gives "3", while an identifier or
        // expression there returns nothing.
        size_t stop = i;
        while (stop < page.size() && std::isdigit(static_cast<unsigned char>(page[stop]))) ++stop;
        if (stop == i) return std::nullopt;
        return std::string(page.substr(i, stop - i));
    }
    return std::nullopt;
}

std::optional<CDungeonPlace::Place> CDungeonPlace::Read(std::string_view page, pugi::xml_node dungeonRoot) {
    const auto name = ScriptValue(page, "dungeonName");
    const auto floorText = ScriptValue(page, "dungeonFloor");
    if (!name || !floorText) return std::nullopt;
    const std::optional<int> floor = Number(*floorText);
    // The name is converted from Windows-1251 and trimmed, and is then compared with the captions
    // as UTF-8 text.
    const std::string caption(Trimmed(Cp1251::ToUtf8(*name)));
    if (!floor || *floor < 1 || caption.empty()) return std::nullopt;
    int d = 0;
    // d counts element children only, so comments or text between dungeons do not shift the index.
    for (pugi::xml_node dungeon : dungeonRoot.children()) {
        if (dungeon.type() != pugi::node_element) continue;
        if (caption == dungeon.attribute("caption").value()) {
            int floors = 0;
            for (pugi::xml_node f : dungeon.children())
                if (f.type() == pugi::node_element) ++floors;
            // The page counts floors from 1, so floor 2 of a dungeon with three floor elements
            // gives index 1, and floor 4 gives nothing.
            if (*floor > floors) return std::nullopt;
            return Place{d, *floor - 1};
        }
        ++d;
    }
    return std::nullopt;
}

}  // namespace qv
