/*
 * Renders items of the encyclopedia's item catalogue as Windows-1251 HTML. Each attribute value is
 * converted from UTF-8, then placed by Fill into a format string. The formats come from tables
 * keyed by attribute name, and lines are added in table order. ItemInfoHtml builds the description
 * from the item's child sections, and ItemPage puts title, picture and info into the template.
 * CategoryItems, ItemContent and ItemTitle choose which elements to render. The tables are
 * function-local statics, built on first use and shared by later calls.
 */
#include "pages/ItemEncyclopedia.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "core/CResource.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/TQV.h"
#include "pages/PageEdit.h"
#include "core/text/TextNumbers.h"

namespace qv {

using pageedit::Cp;

namespace {

// One output line. The key names the XML attribute whose value fills the format's "%s". The tables
// of these set the order lines appear in, whatever the attribute order in the document.
struct LineFormat {
    const char* key;
    std::string format;  // Windows-1251
};

// printf-style filling of "%s" (in turn from values) and "%%".
std::string Fill(const std::string& format, std::initializer_list<std::string> values) {
    std::string out;
    out.reserve(format.size() + 32);
    auto next = values.begin();
    // Each "%s" takes the next value. Once the values run out, a "%s" becomes nothing, and extra
    // values are dropped. A "%" before any other character, or as the last character, is copied
    // unchanged. Example: "%s-%s" with {"3","7"} gives "3-7", and with {"3"} gives "3-".
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (format[i + 1] == 's') {
                if (next != values.end()) out += *next++;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

// Attribute values are UTF-8 in the document and pages need Windows-1251, so every value shown
// goes through here.
std::string AttrText(pugi::xml_attribute a) { return Cp1251::FromUtf8(a.value()); }

// A plain line: the attribute's value fills the format; nothing when the attribute is missing.
void PlainLine(std::string& out, pugi::xml_node section, const LineFormat& line) {
    // Presence decides, not content: an attribute with an empty value still adds its line, with
    // nothing in place of "%s".
    if (pugi::xml_attribute a = section.attribute(line.key)) out += Fill(line.format, {AttrText(a)});
}

void PlainLines(std::string& out, pugi::xml_node section, const std::vector<LineFormat>& table) {
    for (const auto& line : table) PlainLine(out, section, line);
}

int IntOf(pugi::xml_attribute a) {
    int v = 0;
    // Any text LenientInt rejects counts as 0. So an unreadable level or armour value acts as 0 in
    // CategoryItems and in the armour lines.
    if (!TextNumbers::LenientInt(a.value(), v)) v = 0;
    return v;
}

// Lines under the "required" header, written in this order.
const std::vector<LineFormat>& RequirementTable() {
    static const std::vector<LineFormat> t = {
        {"level", Cp("• Уровень: %s<br/>")},
        {"strength", Cp("• Сила: %s<br/>")},
        {"dexterity", Cp("• Ловкость: %s<br/>")},
        {"intuition", Cp("• Интуиция: %s<br/>")},
        {"endurance", Cp("• Выносливость: %s<br/>")},
        {"intellect", Cp("• Интелект: %s<br/>")},
        {"wisdom", Cp("• Мудрость: %s<br/>")},
        {"mana", Cp("• Мана: %s<br/>")},
        {"swordskill", Cp("• Мастерство владения мечами: %s<br/>")},
        {"bowskill", Cp("• Мастерство владения луками: %s<br/>")},
        {"crossbowskill", Cp("• Мастерство владения арбалетами: %s<br/>")},
        {"clubskill", Cp("• Мастерство владения булавами, дубинами: %s<br/>")},
        {"staffskill", Cp("• Мастерство владения посохами: %s<br/>")},
        {"knifeskill", Cp("• Мастерство владения ножами, кастетами: %s<br/>")},
        {"axeskill", Cp("• Мастерство владения топорами: %s<br/>")},
        {"greymagicskill", Cp("• Мастерство владения серой магией: %s<br/>")},
    };
    return t;
}

// Lines under the "modify" header. Through Fill, "%%" prints a single percent sign, so "(%%)"
// shows as "(%)".
const std::vector<LineFormat>& ModifierTable() {
    static const std::vector<LineFormat> t = {
        {"stats", Cp("• Статы: %s<br/>")},
        {"strength", Cp("• Сила: %s<br/>")},
        {"dexterity", Cp("• Ловкость: %s<br/>")},
        {"intuition", Cp("• Интуиция: %s<br/>")},
        {"intellect", Cp("• Интелект: %s<br/>")},
        {"mana", Cp("• Уровень Маны: %s<br/>")},
        {"manaconsumption", Cp("• Уменьшение расхода маны (%%): %s<br/>")},
        {"anticriticalhit", Cp("• Мф. против критического удара (%%): %s<br/>")},
        {"antijumpaway", Cp("• Мф. против уворота (%%): %s<br/>")},
        {"jumpaway", Cp("• Мф. уворота (%%): %s<br/>")},
        {"counterstroke", Cp("• Мф. контрудара (%%): %s<br/>")},
        {"swordskill", Cp("• Владение мечами: %s<br/>")},
        {"bowskill", Cp("• Владение луками: %s<br/>")},
        {"crossbowskill", Cp("• Владение арбалетами: %s<br/>")},
        {"clubskill", Cp("• Владение молотами, дубинами: %s<br/>")},
        {"staffskill", Cp("• Владение посохами: %s<br/>")},
        {"knifeskill", Cp("• Владение ножами, кастетами: %s<br/>")},
        {"axeskill", Cp("• Владение топорами, секирами: %s<br/>")},
        {"weaponskill", Cp("• Владение оружием: %s<br/>")},
        {"watermagicskill", Cp("• Владение магией Воды: %s<br/>")},
        {"firemagicskill", Cp("• Владение магией Огня: %s<br/>")},
        {"airmagicskill", Cp("• Владение магией Воздуха: %s<br/>")},
        {"earthmagicskill", Cp("• Владение магией Земли: %s<br/>")},
        {"hitpoints", Cp("• Уровень жизни: %s<br/>")},
        {"maxdamage", Cp("• Максимальный урон: %s<br/>")},
        {"defence", Cp("• Защита от урона: %s<br/>")},
        {"parry", Cp("• Мф. парирования (%%): %s<br/>")},
        {"shieldblock", Cp("• Мф. блокирования щитом (%%): %s<br/>")},
        {"piercearmor", Cp("• Мф. удара сквозь броню (%%): %s<br/>")},
        {"power", Cp("• Мф. мощности урона (%%): %s<br/>")},
        {"criticalhit", Cp("• Мф. крита (%%): %s<br/>")},
        {"criticalpower", Cp("• Мф. мощи крита (%%): %s<br/>")},
        {"sabrepower", Cp("• Мф. мощности рубящего урона (%%): %s<br/>")},
        {"thrustpower", Cp("• Мф. мощности колющего урона (%%): %s<br/>")},
        {"cutpower", Cp("• Мф. мощности режущего урона (%%): %s<br/>")},
        {"crushpower", Cp("• Мф. мощности дробящего урона (%%): %s<br/>")},
        {"anticriticalpower", Cp("• Мф. против мощности крит. удара (%%): %s<br/>")},
        {"airmagicpower", Cp("• Мф. мощности магии Воздуха (%%): %s<br/>")},
        {"watermagicpower", Cp("• Мф. мощности магии Воды (%%): %s<br/>")},
        {"magicpower", Cp("• Мф. мощности магии стихий (%%): %s<br/>")},
        {"earthmagicpower", Cp("• Мф. мощности магии Земли (%%): %s<br/>")},
        {"firemagicpower", Cp("• Мф. мощности магии Огня: %s<br/>")},
        {"magicdefence", Cp("• Защита от магии (%%): %s<br/>")},
        {"firemagicdefence", Cp("• Защита от магии Огня (%%): %s<br/>")},
        {"watermagicdefence", Cp("• Защита от магии Воды (%%): %s<br/>")},
        {"airmagicdefence", Cp("• Защита от магии Воздуха (%%): %s<br/>")},
        {"earthmagicdefence", Cp("• Защита от магии Земли (%%): %s<br/>")},
        {"magicdefencereduce", Cp("• Понижение защиты от магии (%%): %s<br/>")},
        {"firemagicdefencereduce", Cp("• Понижение защиты от магии Огня (%%): %s<br/>")},
        {"watermagicdefencereduce", Cp("• Понижение защиты от магии Воды (%%): %s<br/>")},
        {"airmagicdefencereduce", Cp("• Понижение защиты от магии Воздуха (%%): %s<br/>")},
        {"earthmagicdefencereduce", Cp("• Понижение защиты от магии Земли (%%): %s<br/>")},
        {"thrustdefence", Cp("• Защита от колющего урона (%%): %s<br/>")},
        {"sabredefence", Cp("• Защита от рубящего урона (%%): %s<br/>")},
        {"crushdefence", Cp("• Защита от дробящего урона (%%): %s<br/>")},
        {"cutdefence", Cp("• Защита от режущего урона (%%): %s<br/>")},
    };
    return t;
}

// Two attribute names read from the same "modify" element; their integer values together make one
// armour line.
struct ArmourFormat {
    const char* first;
    const char* second;
    std::string format;
};

// The armour lines come after all ModifierTable lines. Each is written only when both attributes
// of its pair are present.
const std::vector<ArmourFormat>& ArmourTable() {
    static const std::vector<ArmourFormat> t = {
        {"headarmor1", "headarmor2", Cp("• Броня головы: %s<br/>")},
        {"bodyarmor1", "bodyarmor2", Cp("• Броня корпуса: %s<br/>")},
        {"waistarmor1", "waistarmor2", Cp("• Броня пояса: %s<br/>")},
        {"legarmor1", "legarmor2", Cp("• Броня ног: %s<br/>")},
    };
    return t;
}

// Lines under the "attacks" header. Their values go through AttackValueText rather than AttrText,
// so the known words are replaced.
const std::vector<LineFormat>& AttackTable() {
    static const std::vector<LineFormat> t = {
        {"thrust", Cp("• Колющие атаки: %s<br/>")},
        {"cut", Cp("• Режущие атаки: %s<br/>")},
        {"sabre", Cp("• Рубящие атаки: %s<br/>")},
        {"crush", Cp("• Дробящие атаки: %s<br/>")},
        {"fire", Cp("• Огненные атаки: %s<br/>")},
        {"air", Cp("• Воздушные атаки: %s<br/>")},
        {"earth", Cp("• Землянные атаки: %s<br/>")},
        {"water", Cp("• Водные атаки: %s<br/>")},
    };
    return t;
}

}  // namespace

std::string ItemPictureFolder(const std::string& category) {
    static const std::vector<std::pair<const char*, const char*>> folders = {
        {"earrings", "1/"},     {"necklaces", "2/"},  {"swords", "3/2/"},  {"axes", "3/3/"},
        {"knives", "3/4/"},     {"clubs", "3/5/"},    {"staffs", "3/30/"}, {"bows", "3/51/"},
        {"crossbows", "3/52/"}, {"crutches", "3/100/"}, {"lightarmors", "4/"}, {"havyarmor", "4/"},
        {"belts", "5/"},        {"ring", "6/"},       {"rings", "6/"},     {"helmets", "9/"},
        {"shields", "10/"},     {"gauntlets", "11/"}, {"boots", "12/"},    {"bracelets", "13/"},
        {"pants", "19/"},
    };
    // Linear search in table order with an exact, case-sensitive match. Two names can share a
    // folder: "lightarmors" and "havyarmor" both give "4/". An unknown category gives empty text,
    // so the picture path then has no folder part.
    for (const auto& [name, folder] : folders)
        if (category == name) return folder;
    return {};
}

std::string ArmourValueText(int first, int second) {
    char buf[96];
    // The brackets hold first-1 and the span second-first+1. For 5 and 10 those are 4 and 6,
    // giving "5-10 (4-6d)". snprintf truncates to the buffer rather than writing past it.
    std::snprintf(buf, sizeof buf, "%d-%d (%d-%dd)", first, second, first - 1, second - first + 1);
    return buf;
}

std::string AttackValueText(const std::string& value) {
    static const std::vector<std::pair<const char*, std::string>> words = {
        {"often", Cp("Часты")},         {"rare", Cp("Редки")},   {"always", Cp("Всегда")},
        {"small", Cp("Малы")},          {"sometimes", Cp("Временами")},
        {"routinely", Cp("Регулярны")},
    };
    // Exact match against the English words. Anything else, including the same words in other
    // case, is only converted from UTF-8.
    for (const auto& [word, text] : words)
        if (value == word) return text;
    return Cp1251::FromUtf8(value);
}

std::string ItemTitleHtml(pugi::xml_node item, const Deployment& hosts) {
    // The link target uses the element's own name as the page file name. The "rare" badge, when
    // that attribute exists, sits inside the same link, before "</a>".
    std::string s = "<a target=_blank href=\"http://" + hosts.capitalCityHost + "/encicl/object/" +
                    Cp1251::FromUtf8(item.name()) + ".html\"><b>" +
                    AttrText(item.attribute("caption")) + "</b> ";
    if (pugi::xml_attribute rare = item.attribute("rare"))
        s += "<small><span style='color: #ffffff; background-color:#659BA3'>&nbsp;" + AttrText(rare) +
             "&nbsp;</span></small>";
    s += "</a>";
    return s;
}

std::string ItemImageHtml(pugi::xml_node item, const Deployment& hosts) {
    // The picture path is imageHost, then "/i/items/", the category folder, the element name and
    // ".gif". The caption doubles as the hover title.
    return "<img src=\"http://" + hosts.imageHost + "/i/items/" +
           ItemPictureFolder(item.attribute("category").value()) + Cp1251::FromUtf8(item.name()) +
           ".gif\" title=\"" + AttrText(item.attribute("caption")) + "\"/>";
}

std::string ItemInfoHtml(pugi::xml_node item) {
    // The formats are converted once, on the first call. kDescription is not passed through Cp
    // because it holds only ASCII markup.
    static const LineFormat kPrice{"price", Cp("• <b>Цена: %s кр.</b><br/>")};
    // "eкр." begins with the Latin e; "екр" in the brackets is Cyrillic.
    static const LineFormat kEPrice{"eprice", Cp("<font color=#ff0000>• Цена(екр): %s eкр.</font><br/>")};
    static const LineFormat kWeight{"weight", Cp("• Масса: %s<br/>")};
    static const LineFormat kDurability{"durability", Cp("• Долговечность: 0/%s<br/>")};
    static const LineFormat kDescription{"description", "<small><i>%s</i></small><br/>"};
    static const std::string kRequiredHeader = Cp("<b>Требуется минимальное:</b><br/>");
    static const std::string kModifyHeader = Cp("<b>Действует на:</b><br/>");
    static const std::string kPropertiesHeader = Cp("<b>Свойства предмета:</b><br/>");
    static const std::string kDamage = Cp("• Урон: %s-%s<br/>");
    static const std::string kSecondWeapon = Cp("• Второе оружие<br/>");
    static const LineFormat kBlockZones{"blockzones", Cp("• Зоны блокирования: %s<br/>")};
    static const LineFormat kPierce{"piercearmor", Cp("• Мф. удара сквозь броню (%%): %s<br/>")};
    static const std::string kTwoHanded = Cp("• Двуручное оружие<br/>");
    static const LineFormat kShieldBlock{"shieldblock", Cp("• Дополнительная зона блока: %s<br/>")};
    static const std::string kAttacksHeader = Cp("<b>Особенности предмета:</b><br/>");

    // Sections come in a fixed order: common values, description, requirements, modifiers,
    // properties, attacks. A section's header is written whenever its child element exists, even
    // if none of its attributes are present.
    std::string out;
    if (pugi::xml_node common = item.child("common")) {
        PlainLine(out, common, kPrice);
        PlainLine(out, common, kEPrice);
        PlainLine(out, common, kWeight);
        PlainLine(out, common, kDurability);
    }
    // The description is an attribute of the item element itself, not of "common".
    PlainLine(out, item, kDescription);
    if (pugi::xml_node required = item.child("required")) {
        out += kRequiredHeader;
        PlainLines(out, required, RequirementTable());
    }
    if (pugi::xml_node modify = item.child("modify")) {
        out += kModifyHeader;
        PlainLines(out, modify, ModifierTable());
        for (const auto& armour : ArmourTable()) {
            pugi::xml_attribute a = modify.attribute(armour.first);
            pugi::xml_attribute b = modify.attribute(armour.second);
            // IntOf turns unreadable values into 0. So a pair of "x" and "4" still prints, as "0-4
            // (-1-5d)".
            if (a && b) out += Fill(armour.format, {ArmourValueText(IntOf(a), IntOf(b))});
        }
    }
    if (pugi::xml_node props = item.child("properties")) {
        out += kPropertiesHeader;
        pugi::xml_attribute minD = props.attribute("mindamage");
        pugi::xml_attribute maxD = props.attribute("maxdamage");
        // The damage line needs both bounds; with only one present, no damage line is written.
        if (minD && maxD) out += Fill(kDamage, {AttrText(minD), AttrText(maxD)});
        // secondweapon and twohandled are shown by presence alone; their values are never read.
        if (props.attribute("secondweapon")) out += kSecondWeapon;
        PlainLine(out, props, kBlockZones);
        PlainLine(out, props, kPierce);
        if (props.attribute("twohandled")) out += kTwoHanded;
        PlainLine(out, props, kShieldBlock);
    }
    if (pugi::xml_node attacks = item.child("attacks")) {
        out += kAttacksHeader;
        for (const auto& line : AttackTable())
            if (pugi::xml_attribute a = attacks.attribute(line.key))
                out += Fill(line.format, {AttackValueText(a.value())});
    }
    return out;
}

std::string ItemPage(pugi::xml_node item, const std::string& templateText, const Deployment& hosts) {
    if (templateText.empty() || !item) return "ERROR: NO OBJECT";
    std::string page = templateText;
    pageedit::ReplaceAll(page, "{Item_Title}", ItemTitleHtml(item, hosts));
    pageedit::ReplaceAll(page, "{Item_Image}", ItemImageHtml(item, hosts));
    pageedit::ReplaceAll(page, "{Item_Info}", ItemInfoHtml(item));
    return page;
}

// Fetches the template and host values on every call. CategoryItems instead takes them once and
// reuses them for each item.
std::string ItemPage(pugi::xml_node item) { return ItemPage(item, Resources().Html("ENC_ITEM.HTM"), Hosts()); }

std::string CategoryItems(pugi::xml_node itemsRoot, const std::string& category, int low, int high,
                          const std::string& templateText, const Deployment& hosts) {
    std::string out;
    // Walks only the direct children of itemsRoot, in document order. Comments and other
    // non-element nodes are skipped.
    for (pugi::xml_node item = itemsRoot.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element) continue;
        pugi::xml_attribute cat = item.attribute("category");
        // Items without a category attribute are skipped. The comparison is exact, on the UTF-8
        // value.
        if (!cat || category != cat.value()) continue;
        int level = 0;
        // An item without "required" or without a level counts as level 0. The bounds are
        // inclusive, and low greater than high matches nothing. Example: low 1, high 5 keeps
        // levels 1 to 5 and drops items with no level, while low 0 keeps them.
        if (pugi::xml_attribute l = item.child("required").attribute("level")) level = IntOf(l);
        // With an empty template, each matching item adds "ERROR: NO OBJECT", so the result
        // repeats it once per item.
        if (low <= level && level <= high) out += ItemPage(item, templateText, hosts);
    }
    return out;
}

// The catalogue is only read: a name it lacks adds nothing to it (a page may ask for any name).
std::string ItemContent(const TQV& data, const std::string& name) {
    // The name is converted to UTF-8 to match element names. A name not found gives a null node,
    // for which ItemPage returns "ERROR: NO OBJECT" rather than empty text.
    return ItemPage(data.itemsDocument.root.child(Cp1251::ToUtf8(name).c_str()));
}

std::string ItemTitle(const TQV& data, const std::string& name) {
    // For an unknown name or a missing caption, pugixml's null attribute has an empty value, so
    // the result is empty text.
    return AttrText(data.itemsDocument.root.child(Cp1251::ToUtf8(name).c_str()).attribute("caption"));
}

}  // namespace qv
