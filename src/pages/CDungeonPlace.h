#pragma once
// Which dungeon and floor a game dungeon page shows. The page's script names them:
//     var dungeonName = 'Пещеры Забытого рудника', dungeonFloor = 2;
// the floor counted from 1 as the page shows it. The dungeon is found by its caption in the
// dungeon file, so the numbers that come out are the floor map's own (both from 0).

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace qv {

class CDungeonPlace {
public:
    struct Place {
        int dungeon = -1;
        int floor = -1;
        bool operator==(const Place&) const = default;
    };

    // page: the page's text (Windows-1251); dungeonRoot: the dungeon file's document element
    // (UTF-8). Nothing when the page names no place, or one the file does not have.
    static std::optional<Place> Read(std::string_view page, pugi::xml_node dungeonRoot);

    // The value the page's script assigns to the variable name: a quoted text (escapes
    // undone) or a bare number. Nothing when the page never assigns it.
    static std::optional<std::string> ScriptValue(std::string_view page, std::string_view name);
};

}  // namespace qv
