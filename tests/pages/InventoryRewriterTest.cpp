/*
 * Tests RewriteInventory, which edits an inventory page in place only when the backpack marker
 * comment is present. There it adds an expand-all button, opens a numbered fold block after each
 * weight line inside the backpack table, and puts a script sized to that block count after the
 * first "</SCRIPT>". Given an InventoryData, it also reads the complects, the priems, the section
 * type and the section's items from their UseMagick calls, setting a flag for each list it read.
 * QuickUseParts, EffectMinutes and InventorySectionType are also checked directly.
 */
#include <gtest/gtest.h>

#include "pages/InventoryRewriter.h"
#include "core/text/TextSearch.h"
#include "core/text/TextSplit.h"
#include "RewriteTestSupport.h"

namespace qv {
namespace {

using test::C;
using test::Count;
using test::TestSnapshot;

// The expected opener of fold block i: an image that toggles div QV_Bag<i> between clipped at
// 1.3em and full height.
std::string Fold(int i) {
    const std::string n = std::to_string(i);
    return C("<IMG SRC=http://img.arenagame.com/i/expand.gif WIDTH=10 HEIGHT=35 ALT=\"Развернуть/свернуть\" "
             "style=\"cursor:pointer;\" align=right onclick=\"var o=document.all('QV_Bag") +
           n +
           "');o.style.overflow =o.style.overflow=='hidden'?'visible':'hidden';"
           "o.style.maxHeight=o.style.overflow=='hidden'?'1.3em':'none'\"><div style=\"max-height:1.3em; "
           "overflow: hidden;\" id=\"QV_Bag" +
           n + "\">";
}

// The expected script, whose bnum must equal the number of fold blocks. It opens or closes QV_Bag0
// to QV_Bag<count-1> together, choosing the direction from the button's caption and flipping that
// caption.
std::string Script(int count) {
    return C("\n<SCRIPT LANGUAGE=\"JavaScript\">\nfunction QV_HSB(){\nvar bnum=") + std::to_string(count) +
           C(";\nvar o=document.all(\"QV_Bag\")\nif (o.value==\"Развернуть всё\"){\n\to.value=\"Свернуть всё\";\n"
             "\tfor (var k=0; k<bnum; k++){document.all(\"QV_Bag\"+k).style.overflow='visible';"
             "document.all(\"QV_Bag\"+k).style.maxHeight='none';}\n}else {\n"
             "\to.value=\"Развернуть всё\";\n\tfor (var k=0; k<bnum; k++){document.all(\"QV_Bag\"+k).style.overflow="
             "'hidden';document.all(\"QV_Bag\"+k).style.maxHeight='1.3em';}\n}\n}\n</SCRIPT>\n");
}

// The button's id is the bare "QV_Bag" that the script reads, so it never collides with a numbered
// block.
const std::string kButton = C("<INPUT TYPE=button value=\"Развернуть всё\" onclick=\"QV_HSB();\" id=\"QV_Bag\" "
                              "style=\"cursor:pointer;\">");

// The weight text is present but the backpack marker is not, so the text is unchanged and no flag
// in data is set.
TEST(Inventory, NothingWithoutTheBackpack) {
    const std::string page = C("(Масса 1)<BR></TABLE></SCRIPT>");
    std::string text = page;
    InventoryData data;
    RewriteInventory(text, TestSnapshot(), &data);
    EXPECT_EQ(text, page);
    EXPECT_FALSE(data.complectsRead || data.priemsRead || data.sectionRead);
}

// Each of the three weights inside the TABLE gets Fold(0), Fold(1) or Fold(2) after its "<BR>".
// The weight after "</TABLE>" gets no block, hence Script(3). The button row goes before the
// "<TR>" that follows the backpack cell. A null data pointer means rewriting only.
TEST(Inventory, ThreeItemsFoldWithNumberedBlocksAndScript) {
    std::string text = C("<SCRIPT></SCRIPT>В сундуке</TD><TD>В рюкзаке</TD><TR>row<!--Рюкзак--><TABLE>"
                         "a (Масса: 1) x<BR>d1 b (Масса: 2)<BR>d2 c (Масса: 3)<BR>d3</TABLE> (Масса: 4)<BR>");
    RewriteInventory(text, TestSnapshot(), nullptr);
    EXPECT_EQ(text, "<SCRIPT></SCRIPT>" + Script(3) + C("В сундуке</TD><TD>В рюкзаке</TD>") +
                        "<TR><TD colspan=2 align=center>" + kButton + "</TD></TR>" +
                        C("<TR>row<!--Рюкзак--><TABLE>a (Масса: 1) x<BR>") + Fold(0) + C("d1 b (Масса: 2)<BR>") +
                        Fold(1) + C("d2 c (Масса: 3)<BR>") + Fold(2) + C("d3</TABLE> (Масса: 4)<BR>"));
}

// Without weight lines there are no blocks and no script. The button sits in a centred div just
// before the marker.
TEST(Inventory, WithoutWeightOnlyTheButton) {
    std::string text = C("<SCRIPT></SCRIPT><!--Рюкзак--><TABLE>x</TABLE>");
    RewriteInventory(text, TestSnapshot(), nullptr);
    EXPECT_EQ(text, C("<SCRIPT></SCRIPT><div align=center>") + kButton + C("</div><!--Рюкзак--><TABLE>x</TABLE>"));
}

// The name in the bar's bold cell maps to 1 to 4, and any other name to 0. The bar alone, without
// the d4d2d2 cell before it, also gives 0.
TEST(Inventory, SectionTypeIsReadFromTheBar) {
    struct Case {
        const char* name;
        int type;
    };
    const Case cases[] = {{"Обмундирование", 1}, {"Заклятия", 2}, {"Эликсиры", 3}, {"Прочее", 4}, {"Разное", 0}};
    for (const auto& c : cases) {
        const std::string page =
            C(std::string("<TD bgcolor=d4d2d2><TD bgcolor=A5A5A5 align=center><B>") + c.name + "</B></TD>");
        EXPECT_EQ(InventorySectionType(page), c.type) << c.name;
    }
    EXPECT_EQ(InventorySectionType(C("<TD bgcolor=A5A5A5><B>Прочее</B>")), 0);
}

// The two call kinds order their attributes differently, as the expected vectors show. The count
// of four QV_Bag ids is the button plus three blocks, matching bnum=3.
TEST(Inventory, QuickUseDataFromTheFixturePage) {
    std::string text = test::ReadFixturePage("kind08-main-inventory.html");
    InventoryData data;
    RewriteInventory(text, TestSnapshot(), &data);

    ASSERT_TRUE(data.complectsRead);
    ASSERT_EQ(data.complects.size(), 2u);
    EXPECT_EQ(*data.complects[0].Find("caption"), C("Боевой комплект"));
    EXPECT_EQ(*data.complects[0].Find("id"), "11001");
    EXPECT_EQ(*data.complects[1].Find("id"), "11002");
    ASSERT_TRUE(data.priemsRead);
    ASSERT_EQ(data.priems.size(), 1u);
    EXPECT_EQ(*data.priems[0].Find("caption"), C("Защита"));
    EXPECT_EQ(*data.priems[0].Find("id"), "22001");

    EXPECT_EQ(data.sectionType, 2);
    ASSERT_TRUE(data.sectionRead);
    ASSERT_EQ(data.sectionItems.size(), 3u);
    // The spell call: name, img, slot, action 2, durability, param1, param2.
    const auto& spell = data.sectionItems[0].attributes;
    const std::vector<std::pair<std::string, std::string>> spellExpected = {
        {"name", C("Свиток Огня")}, {"img", "scroll_fire"}, {"slot", "5"},     {"action", "2"},
        {"durability", "3/10"},     {"param1", "target"},  {"param2", "x"}};
    EXPECT_EQ(spell, spellExpected);
    // Item use calls: slot is part 5, param1 part 4 only when not empty.
    const std::vector<std::pair<std::string, std::string>> useExpected = {
        {"name", C("Эликсир Силы")}, {"img", "elix_str"}, {"slot", "7"}, {"param1", "pp"}, {"action", "1"},
        {"durability", "4/10"}};
    EXPECT_EQ(data.sectionItems[1].attributes, useExpected);
    // The third item's call has an empty part 4, so it has no param1 attribute.
    EXPECT_EQ(data.sectionItems[2].Find("param1"), nullptr);
    EXPECT_EQ(Count(text, "id=\"QV_Bag"), 4u);  // the button and three blocks
    EXPECT_NE(text.find("var bnum=3;"), std::string::npos);
}

// Two calls before a single durability give one item: the first call's name with that durability.
// A call with no durability text after it is kept with "-".
TEST(Inventory, DurabilityAndTheEndOfTheScan) {
    // The first call has no durability after it: it is kept with "-" and the scan ends.
    std::string text = C("<!--Рюкзак--><TD bgcolor=d4d2d2><TD bgcolor=A5A5A5><B>Эликсиры</B>"
                         "UseMagick('a','b','c','d','e')\" UseMagick('f','g','h','i','j')\" Долговечность: 1/2</FONT>");
    InventoryData data;
    RewriteInventory(text, TestSnapshot(), &data);
    ASSERT_EQ(data.sectionItems.size(), 1u);
    EXPECT_EQ(*data.sectionItems[0].Find("name"), "a");
    EXPECT_EQ(*data.sectionItems[0].Find("durability"), "1/2");

    std::string none = C("<!--Рюкзак--><TD bgcolor=d4d2d2><TD bgcolor=A5A5A5><B>Прочее</B>UseMagick('k','l','m','n','o')\"");
    InventoryData d2;
    RewriteInventory(none, TestSnapshot(), &d2);
    ASSERT_EQ(d2.sectionItems.size(), 1u);
    EXPECT_EQ(*d2.sectionItems[0].Find("durability"), "-");
}

// Only the two item links count, each with its own slot and durability.
TEST(Inventory, InlineUseFunctionsAreNotItems) {
    // The page defines magicklogin and UseMagick in its head and calls UseMagick from a script of
    // its own; only the two item links count.
    std::string text = test::ReadFixturePage("inventory-inline-use-functions.html");
    ASSERT_FALSE(text.empty());
    InventoryData data;
    RewriteInventory(text, TestSnapshot(), &data);
    ASSERT_TRUE(data.sectionRead);
    ASSERT_EQ(data.sectionItems.size(), 2u);
    EXPECT_EQ(*data.sectionItems[0].Find("name"), C("Эликсир силы (x5)"));
    EXPECT_EQ(*data.sectionItems[0].Find("slot"), "13");
    EXPECT_EQ(*data.sectionItems[0].Find("durability"), "1/3");
    EXPECT_EQ(*data.sectionItems[1].Find("name"), C("Зелье здоровья"));
    EXPECT_EQ(*data.sectionItems[1].Find("slot"), "15");
    EXPECT_EQ(*data.sectionItems[1].Find("durability"), "0/2");
}

// The text before the real link must add no item and must not end the scan. Parentheses inside the
// quoted name "Ключ (старый)" are kept.
TEST(Inventory, OnlyAttributeCallsAreItems) {
    // Each text stands before one real item link; none of them may add an item or end the scan.
    const char* cases[] = {
        "function UseMagick(name, n, img, param1, slot) { go(img); }",
        "function\n  UseMagick(a,b){}",
        "onclick=\"askUseMagick('x','0','y','','1')\"",
        "<SCRIPT>UseMagick(n, 0, \"\", \"\", 0);</SCRIPT>",
        "<SCRIPT>UseMagick('a)', 0)\n</SCRIPT>",
        "UseMagick(",
        "<A onclick=\"UseMagick(pick()\">",
    };
    for (const char* before : cases) {
        std::string text = C("<!--Рюкзак--><TD bgcolor=d4d2d2><TD bgcolor=A5A5A5><B>Прочее</B>") + before +
                           C("<A onclick=\"UseMagick('Ключ (старый)','0','key','','4')\">x</A> Долговечность: 1/1</FONT>");
        InventoryData data;
        RewriteInventory(text, TestSnapshot(), &data);
        ASSERT_EQ(data.sectionItems.size(), 1u) << before;
        EXPECT_EQ(*data.sectionItems[0].Find("name"), C("Ключ (старый)")) << before;
        EXPECT_EQ(*data.sectionItems[0].Find("slot"), "4") << before;
    }
}

// In the equipment section (type 1), the complects list is read, and it is empty here. Priems and
// section items are not read, although a UseMagick call and a durability follow.
TEST(Inventory, EquipmentSectionLeavesItemListsAlone) {
    std::string text = C("<!--Рюкзак-->DrawBar('Комплекты' <TD bgcolor=d4d2d2><TD bgcolor=A5A5A5><B>Обмундирование</B>"
                         "UseMagick('a','b','c','d','e')\" Долговечность: 1/2</FONT>");
    InventoryData data;
    RewriteInventory(text, TestSnapshot(), &data);
    EXPECT_TRUE(data.complectsRead);
    EXPECT_TRUE(data.complects.empty());
    EXPECT_FALSE(data.priemsRead);
    EXPECT_EQ(data.sectionType, 1);
    EXPECT_FALSE(data.sectionRead);
    EXPECT_TRUE(data.sectionItems.empty());
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// The expected list is built with the text helper: split on commas, strip every apostrophe, then
// trim. QuickUseParts must give the same list for these cases, including empty parts and a missing
// ")".
TEST(Inventory, QuickUsePartsSplitAsTheTextHelperDoes) {
    const char* cases[] = {"'a','bb',1,'c d' ,'e')", "1,2,3)", "10,20,30)", ",ab,cd)", "ab,,cd,)", "'x'", "", ")",
                           "'only one')", "a,b)"};
    for (const char* c : cases) {
        TextList expected;
        TextSplit::SplitKeep(c, ",", expected, false);
        for (auto& p : expected) {
            std::string s;
            for (char ch : p)
                if (ch != '\'') s += ch;
            p = TextSearch::Trim(s);
        }
        EXPECT_EQ(QuickUseParts(c), expected) << c;
    }
}

// How long an item's effect lasts, read from its own description.
TEST(Inventory, EffectMinutesFromTheDescription) {
    // The first " на N" followed by a minute or hour unit counts, and hours are multiplied by 60,
    // so "2 часа" gives 120. " на 5 боёв" is skipped because боёв is not a time unit. "на" at the
    // start has no blank before it, so it is not the marker.
    const std::vector<std::pair<std::string, int>> cases = {
        {"Сила +5 на 30 минут.", 30},
        {"Ловкость +3 на 15 мин.", 15},
        {"Защита на 2 часа.", 120},
        {"Восстанавливает 60 HP.", 0},     // no lasting effect
        {"на 30 минут", 0},                 // no blank before: not the marker
        {"Годен на 5 боёв, действует на 10 минут", 10},  // the first " на N" with a time unit
        {"на  минут", 0},
        {"", 0},
    };
    for (const auto& [text, minutes] : cases) EXPECT_EQ(EffectMinutes(C(text)), minutes) << text;

    // The elixirs section: each item takes the time of its own row only.
    std::string page = C("<!--Рюкзак--><TD bgcolor=d4d2d2><TD bgcolor=A5A5A5><B>Эликсиры</B>"
                         "<TR><TD>UseMagick('Эликсир силы (x5)','0','elixir_str','','13')\" Долговечность: <FONT>1/3</FONT>"
                         "<BR>Сила +5 на 30 минут.</TD></TR>"
                         "<TR><TD>UseMagick('Зелье здоровья','0','elixir_hp','','15')\" Долговечность: <FONT>0/2</FONT>"
                         "<BR>Восстанавливает 60 HP.</TD></TR>");
    // The second row's description has no time, so it gets no minutes attribute. The first row's
    // 30 does not carry over to it.
    InventoryData data;
    RewriteInventory(page, TestSnapshot(), &data);
    ASSERT_EQ(data.sectionItems.size(), 2u);
    ASSERT_NE(data.sectionItems[0].Find("minutes"), nullptr);
    EXPECT_EQ(*data.sectionItems[0].Find("minutes"), "30");
    EXPECT_EQ(data.sectionItems[1].Find("minutes"), nullptr);
}

}  // namespace
}  // namespace qv
