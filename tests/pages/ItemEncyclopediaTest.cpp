/*
 * Tests the item encyclopedia builders. ItemInfoHtml renders an item element's common, required,
 * modify, properties and attacks children as bullet lines under section headers. ItemTitleHtml and
 * ItemImageHtml build the link and picture from the Deployment hosts and the category folder.
 * ItemPage fills the {Item_Title} and {Item_Image} placeholders, and CategoryItems keeps the items
 * of a category within a level range. ItemTitle and ItemContent look names up in the shipped
 * catalogue held by TQV.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "core/CResource.h"
#include "core/CoreTestUtil.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "pages/ItemEncyclopedia.h"
#include "RewriteTestSupport.h"

namespace qv {
namespace {

using test::C;

// Owns the parsed document, so it must outlive root and every node taken from it. Item gives a
// null node for a name that is absent.
struct Items {
    pugi::xml_document doc;
    pugi::xml_node root;
    explicit Items(const char* xml) {
        EXPECT_TRUE(doc.load_string(xml));
        root = doc.document_element();
    }
    pugi::xml_node Item(const char* name) const { return root.child(name); }
};

// The common section has no header; the price line is bold and the weight line follows it.
TEST(ItemEncyclopedia, CommonSectionLinesFollowEachOtherWithoutHeader) {
    Items items("<base><sword1><common price=\"120\" weight=\"2\"/></sword1></base>");
    EXPECT_EQ(ItemInfoHtml(items.Item("sword1")), C("• <b>Цена: 120 кр.</b><br/>• Масса: 2<br/>"));
}

// An empty eprice still gives its line, and durability "40" shows as "0/40". headarmor1 and
// headarmor2 join as "5-10 (4-6d)", while legarmor1 without legarmor2 gives no line. twohandled
// and secondweapon appear whatever their value, with the second weapon first, and mindamage2 shows
// nothing. Known attack words are mapped; "never" is printed as written. An empty modify gives its
// header alone.
TEST(ItemEncyclopedia, SectionsHeadersAndLineRules) {
    Items items(
        "<base><axe caption=\"Топор\" description=\"Старый\">"
        "<common eprice=\"\" durability=\"40\"/>"
        "<required level=\"5\" strength=\"12\" greymagicskill=\"1\"/>"
        "<modify manaconsumption=\"3\" firemagicpower=\"2\" headarmor1=\"5\" headarmor2=\"10\" legarmor1=\"1\"/>"
        "<properties mindamage=\"2\" maxdamage=\"6\" twohandled=\"\" secondweapon=\"no\" mindamage2=\"1\"/>"
        "<attacks cut=\"often\" crush=\"never\" water=\"routinely\"/>"
        "</axe><empty><modify/></empty></base>");
    EXPECT_EQ(ItemInfoHtml(items.Item("axe")),
              C("<font color=#ff0000>• Цена(екр):  eкр.</font><br/>• Долговечность: 0/40<br/>"
                "<small><i>Старый</i></small><br/>"
                "<b>Требуется минимальное:</b><br/>• Уровень: 5<br/>• Сила: 12<br/>"
                "• Мастерство владения серой магией: 1<br/>"
                "<b>Действует на:</b><br/>• Уменьшение расхода маны (%): 3<br/>• Мф. мощности магии Огня: 2<br/>"
                "• Броня головы: 5-10 (4-6d)<br/>"
                "<b>Свойства предмета:</b><br/>• Урон: 2-6<br/>• Второе оружие<br/>• Двуручное оружие<br/>"
                "<b>Особенности предмета:</b><br/>• Режущие атаки: Часты<br/>• Дробящие атаки: never<br/>"
                "• Водные атаки: Регулярны<br/>"));
    EXPECT_EQ(ItemInfoHtml(items.Item("empty")), C("<b>Действует на:</b><br/>"));
    EXPECT_EQ(ArmourValueText(1, 3), "1-3 (0-3d)");
}

// knives pictures sit under "3/4/", while the unknown category венки has no folder. ItemPage
// replaces every placeholder occurrence. A missing item or an empty template gives "ERROR: NO
// OBJECT".
TEST(ItemEncyclopedia, TitleImageAndTemplate) {
    Items items("<base><knife7 caption=\"Нож\" category=\"knives\" rare=\"редкий\"/>"
                "<wreath caption=\"Венок\" category=\"венки\"/></base>");
    Deployment hosts;
    EXPECT_EQ(ItemTitleHtml(items.Item("knife7"), hosts),
              C("<a target=_blank href=\"http://capitalcity.arenagame.com/encicl/object/knife7.html\"><b>Нож</b> "
                "<small><span style='color: #ffffff; background-color:#659BA3'>&nbsp;редкий&nbsp;</span></small></a>"));
    EXPECT_EQ(ItemImageHtml(items.Item("knife7"), hosts),
              C("<img src=\"http://img.arenagame.com/i/items/3/4/knife7.gif\" title=\"Нож\"/>"));
    EXPECT_EQ(ItemImageHtml(items.Item("wreath"), hosts),
              C("<img src=\"http://img.arenagame.com/i/items/wreath.gif\" title=\"Венок\"/>"));
    const std::string page = ItemPage(items.Item("wreath"), "{Item_Title}|{Item_Image}|{Item_Title}", hosts);
    const std::string title = ItemTitleHtml(items.Item("wreath"), hosts);
    EXPECT_EQ(page, title + "|" + ItemImageHtml(items.Item("wreath"), hosts) + "|" + title);
    EXPECT_EQ(ItemPage(items.Item("missing"), "{Item_Title}", hosts), "ERROR: NO OBJECT");
    EXPECT_EQ(ItemPage(items.Item("wreath"), "", hosts), "ERROR: NO OBJECT");
}

// Categories match case-sensitively, so "Knives" has no folder, unlike a known lower-case name.
TEST(ItemEncyclopedia, PictureFolders) {
    const std::pair<const char*, const char*> cases[] = {
        {"earrings", "1/"}, {"swords", "3/2/"}, {"crutches", "3/100/"}, {"havyarmor", "4/"},
        {"rings", "6/"},    {"pants", "19/"},   {"Knives", ""},         {"венки", ""}};
    for (const auto& [category, folder] : cases) EXPECT_EQ(ItemPictureFolder(category), folder) << category;
}

// Results follow document order. Range 5 to 7 keeps a (level 5) but not b (level 8). c has no
// required level, so it counts as 0: it is kept for 0 to 21 and dropped for 1 to 21. d is in
// another category and f has none. An empty category gives an empty result.
TEST(ItemEncyclopedia, CategoryItemsByLevelRange) {
    Items items("<base><a category=\"boots\"><required level=\"5\"/></a><b category=\"boots\"><required level=\"8\"/></b>"
                "<c category=\"boots\"/><d category=\"belts\"><required level=\"6\"/></d>"
                "<e category=\"венки\"/><f><required level=\"6\"/></f></base>");
    Deployment hosts;
    auto names = [&](const std::string& category, int low, int high) {
        return CategoryItems(items.root, category, low, high, "[{Item_Image}]", hosts);
    };
    auto img = [&](const char* name) { return "[" + ItemImageHtml(items.Item(name), hosts) + "]"; };
    EXPECT_EQ(names("boots", 5, 7), img("a"));
    EXPECT_EQ(names("boots", 0, 21), img("a") + img("b") + img("c"));
    EXPECT_EQ(names("boots", 1, 21), img("a") + img("b"));
    EXPECT_EQ(names("венки", 0, 0), img("e"));
    EXPECT_EQ(names("", 0, 21), "");
}

// The shipped catalogue looked up by name: an item it has gives its page and caption; a name it
// lacks gives none and adds nothing to the catalogue (a page may ask for any name).
TEST(ItemEncyclopedia, LookupReadsTheCatalogueWithoutChangingIt) {
    // A temporary folder holds the settings, and DisableSaving keeps the test from writing the
    // catalogue back.
    test::TempDir dir;
    TMyRegistry settings(dir.path(), true);
    const CResource resources(test::RepoResources());
    SetResourceFolder(test::RepoResources());
    TQV data(settings, resources);
    data.DisableSaving();
    const pugi::xml_node root = data.itemsDocument.root;
    // Finds the first element child, skipping comments and other nodes. Its name and caption are
    // converted with Cp1251::FromUtf8 because ItemTitle and ItemContent take and return that
    // encoding.
    const pugi::xml_node first = root.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    ASSERT_TRUE(first);
    const std::string name = Cp1251::FromUtf8(first.name());
    EXPECT_EQ(ItemTitle(data, name), Cp1251::FromUtf8(first.attribute("caption").value()));
    EXPECT_NE(ItemContent(data, name).find(Cp1251::FromUtf8(first.attribute("caption").value())), std::string::npos);

    // The child count is taken before the failed lookups; an equal count afterwards shows a miss
    // adds no node.
    const auto items = std::distance(root.begin(), root.end());
    EXPECT_EQ(ItemContent(data, "no_such_item"), "ERROR: NO OBJECT");
    EXPECT_EQ(ItemTitle(data, "no_such_item"), "");
    EXPECT_FALSE(root.child("no_such_item"));
    EXPECT_EQ(std::distance(root.begin(), root.end()), items);
}

}  // namespace
}  // namespace qv
