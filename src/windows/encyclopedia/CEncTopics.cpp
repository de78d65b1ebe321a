/*
 * Maps a click in the encyclopedia tree to a Choice. Topics() gives the captions and language text
 * numbers the tree is built from. The private Rows() table, indexed by the same top index, gives
 * the page or item category behind each child. Choose looks up the row for t and picks the child's
 * target by v, falling back to the row's own target. The dungeon topic is handled separately with
 * a numeric address.
 */
#include "windows/encyclopedia/CEncTopics.h"

#include <algorithm>

namespace qv {

namespace {

constexpr const char* kLibrary = "res://zozi.dll/";

// targets[v] belongs to child v of the same topic, so each list must line up with that topic's
// children in Topics().
struct Row {
    std::vector<std::string> targets;  // one per child (pages or categories)
    std::string none;                  // the choice without a child
    bool category = false;
};

// Per top index: what its children (or the node itself) stand for.
const std::vector<Row>& Rows() {
    // There is one row per top index, in Topics() order. Choose indexes this table without its own
    // size check, so it must keep kTopics rows. Row 13 is never read, because the dungeon topic
    // returns earlier.
    static const std::vector<Row> rows = {
        {{}, "tab.htm"},
        {{}, "fl.htm"},
        {{"c1.htm", "c2.htm", "c3.htm", "c4.htm", "c5.htm", "c6.htm"}, "c1.htm"},
        {{}, "tricks.htm"},
        {{}, "img/tower.jpg"},
        {{}, "games.htm"},
        {{"knives", "bows", "crossbows", "axes", "clubs", "swords", "staffs"}, "knives", true},
        {{"boots", "gauntlets", "lightarmors", "lightarmors", "lightarmors", "havyarmor", "helmets", "венки",
          "bracelets", "belts", "pants"},
         "boots",
         true},
        {{}, "shields", true},
        {{}, "111", true},
        {{}, "112", true},
        {{"earrings", "necklaces", "ring"}, "earrings", true},
        {{"5", "51"}, "5", true},
        {{}, ""},
        {{}, "dungeonrec.htm"},
        {{}, "enc/per1.htm"},
        {{"zat1.htm", "zat2.htm", "zat3.htm", "zat4.htm"}, "zat1.htm"},
    };
    return rows;
}

// Gives consecutive text numbers starting at firstText: Numbered({"Серьги", "Ожерелья", "Кольца"},
// 438) yields 438, 439 and 440.
std::vector<CEncTopics::Child> Numbered(std::initializer_list<const char*> captions, int firstText) {
    std::vector<CEncTopics::Child> out;
    int n = firstText;
    for (const char* c : captions) out.push_back({c, n++});
    return out;
}

}  // namespace

const std::vector<CEncTopics::Topic>& CEncTopics::Topics() {
    static const std::vector<Topic> topics = {
        {"Опыт и АП'ы", 407, {}},
        {"Цветы", 408, {}},
        {"Расписание карет", 409,
         {{"Capital City", 0}, {"Angels City", 0}, {"Demons City", 0}, {"Devil City", 0}, {"Sun City", 0},
          {"Sund City", 0}}},
        {"Приёмы", 410, {}},
        {"Башня смерти", 411, {}},
        {"Игры из кареты", 412, {}},
        {"Оружие", 413,
         Numbered({"Ножи", "Луки", "Арбалеты", "Топоры", "Дубины, булавы", "Мечи", "Магические посохи"}, 424)},
        {"Одежда", 414,
         Numbered({"Сапоги", "Перчатки", "Рубахи", "Плащи", "Лёгкая броня", "Тяжёлая броня", "Шлемы", "Венки",
                   "Наручи", "Пояса", "Поножи"},
                  4029)},
        {"Щиты", 415, {}},
        {"Цветы", 416, {}},
        {"Ёлки", 417, {}},
        {"Украшения", 418, Numbered({"Серьги", "Ожерелья", "Кольца"}, 438)},
        {"Заклинания", 419, Numbered({"Боевые", "Защитные"}, 441)},
        {"Карты подземелий", 420, {}},
        {"Создание предметов", 421, {}},
        {"Переодевалка", 422, {}},
        {"Заточка оружия", 423, Numbered({"Ножи и кастеты", "Топоры и секиры", "Дубины и молоты", "Мечи"}, 444)},
    };
    return topics;
}

std::string CEncTopics::ItemsPageAddress(const std::string& separator) {
    return std::string(kLibrary) + "encitem.htm" + separator + "all";
}

CEncTopics::Choice CEncTopics::Choose(int t, int v, int x, const std::string& separator) {
    Choice c;
    if (t < 0 || t >= kTopics) {
        // An out-of-range topic falls back to the first page, with no category and no flags set.
        c.address = std::string(kLibrary) + "tab.htm";
        return c;
    }
    // Indices 6 to 12 are the topics from "Оружие" to "Заклинания".
    c.showLevels = t >= 6 && t <= 12;
    c.showComplect = t == kDresser;
    if (t == kDungeons) {
        // Builds a floor address: t 13, v -1, x 2 and "?" give kLibrary + "dungeon.htm?2:0". A
        // negative v counts as 0.
        c.address = std::string(kLibrary) + "dungeon.htm" + separator + std::to_string(x) + ":" +
                    std::to_string(std::max(v, 0));
        return c;
    }
    const Row& row = Rows()[static_cast<size_t>(t)];
    // A child index outside the row's targets, such as v -1 or any v in a row without targets,
    // chooses the row's own target.
    const std::string& target =
        v >= 0 && v < static_cast<int>(row.targets.size()) ? row.targets[static_cast<size_t>(v)] : row.none;
    if (row.category) {
        // Category rows all open the same items page and pass the category separately: t 6 with v
        // 2 gives category "crossbows" and kLibrary + "encitem.htm?all" when the separator is "?".
        c.category = target;
        c.address = ItemsPageAddress(separator);
    } else {
        // Other rows name a path in the page library: t 2 with v -1 gives kLibrary + "c1.htm".
        c.address = kLibrary + target;
    }
    return c;
}

}  // namespace qv
