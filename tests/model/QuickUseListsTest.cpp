/*
 * Checks the quick-use list helpers against a user element built in memory. It covers the
 * use-counting rules, how elixirs and spells are grouped and which copy each group uses, the set
 * and trick scripts, the cast parameters, how game text is escaped into scripts, and the pet
 * feeding address. Each fixture test fills lists under one user element through Add and passes
 * that element to the static helpers, so no call order or shared state is involved.
 */
#include <gtest/gtest.h>

#include "core/Cp1251.h"
#include "model/CQuickUseLists.h"

namespace qv {
namespace {

std::string W(const char* utf8) { return Cp1251::FromUtf8(utf8); }

// Quote characters not preceded by a backslash escape.
int UnescapedQuotes(const std::string& s, char quote) {
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash makes the loop skip the next character, so an escaped quote is not counted;
        // a lone trailing backslash just ends the loop.
        if (s[i] == '\\') ++i;
        else if (s[i] == quote) ++n;
    }
    return n;
}

// A current user with the lists the inventory rewriter writes (UTF-8 attribute values).
struct UserFixture : ::testing::Test {
    pugi::xml_document doc;
    pugi::xml_node user = doc.append_child("user");

    // Appends one item to the named list and creates the list element only the first time, so
    // repeated calls with one list name share a single list node in insertion order.
    pugi::xml_node Add(const char* list, std::initializer_list<std::pair<const char*, const char*>> attrs) {
        pugi::xml_node l = user.child(list);
        if (!l) l = user.append_child(list);
        pugi::xml_node item = l.append_child("item");
        for (const auto& [k, v] : attrs) item.append_attribute(k).set_value(v);
        return item;
    }
};

// Uses are the multiplier in "(xN)" (1 without one) times maximum minus used: "(x5)" with "1/3"
// gives 5 × 2 = 10, "2/x" gives 1 × (0 − 2) = −2, and "0/123456" reads only "12345" as the
// maximum.
TEST(QuickUseRules, RemainingUses) {
    struct Case {
        const char* name;
        const char* durability;
        int uses;
    } cases[] = {
        {"Эликсир силы (x5)", "1/3", 10},
        {"Эликсир силы (x5)", "2/3", 5},
        {"Свиток исцеления", "0/10", 10},
        {"Свиток исцеления", "10", 0},           // no "/"
        {"Свиток исцеления", "", 0},
        {"Свиток исцеления", "a/10", 10},        // used not a number: 0
        {"Свиток исцеления", "2/x", -2},         // maximum not a number: 0
        {"Свиток исцеления", "0/123456", 12345}, // at most five characters of maximum
        {"Зелье (x)", "0/4", 0},                 // a multiplier without a number counts 0
        {"Зелье (x12) редкое", "1/2", 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQuickUseLists::RemainingUses(c.name, c.durability), c.uses) << c.name << " " << c.durability;
    EXPECT_EQ(CQuickUseLists::UsedCount("7/9"), 7);
    EXPECT_EQ(CQuickUseLists::UsedCount("-"), 0);
    // BaseName cuts at the multiplier but keeps the space before it, which is why the elixir
    // caption below has two spaces.
    EXPECT_EQ(CQuickUseLists::BaseName("Эликсир (x5)"), "Эликсир ");
    EXPECT_EQ(CQuickUseLists::BaseName("Эликсир"), "Эликсир");
}

TEST_F(UserFixture, ElixirsGroupByPictureAndUseTheMostUsedCopy) {
    Add("elixirs", {{"img", "str"}, {"name", "Эликсир силы (x5)"}, {"durability", "1/3"}});
    Add("elixirs", {{"img", "AGI"}, {"name", "Ловкость"}, {"durability", "0/1"}});
    Add("elixirs", {{"img", "str"}, {"name", "Эликсир силы (x5)"}, {"durability", "2/3"}});
    Add("elixirs", {{"img", "broken"}, {"name", "Сломанный"}, {"durability", "сломан"}});
    // The two "str" copies merge into one entry whose uses add up, 10 + 5 = 15; the unreadable
    // durability "сломан" counts 0 uses and does not drop the item.
    const auto entries = CQuickUseLists::Elixirs(user);
    ASSERT_EQ(entries.size(), 3u);
    // Sorted by "img=uses", letter case ignored: agi=1, broken=0, str=15.
    EXPECT_EQ(entries[0].img, "AGI");
    EXPECT_EQ(entries[0].caption, "Ловкость (глотков 1)");
    EXPECT_EQ(entries[1].caption, "Сломанный (глотков 0)");
    EXPECT_EQ(entries[2].caption, "Эликсир силы  (глотков 15)");
    EXPECT_EQ(entries[2].uses, 15);
    EXPECT_EQ(entries[2].index, 2);  // the copy with used count 2
    // The script comes back in CP1251, hence W on the expected text; an index past the list, such
    // as 9, yields an empty script.
    EXPECT_EQ(CQuickUseLists::ElixirScript(user, entries[2].index),
              W("top.QV.drinkElixir('str','Эликсир силы (x5)')"));
    EXPECT_EQ(CQuickUseLists::ElixirScript(user, 9), "");
}

TEST_F(UserFixture, SpellsNumberMagicThenStuff) {
    Add("magic", {{"img", "heal"}, {"name", "Исцеление"}, {"durability", "0/10"}, {"action", "2"}});
    Add("stuff", {{"img", "key"}, {"name", "Ключ"}, {"durability", "0/1"}});
    Add("stuff", {{"img", "heal"}, {"name", "Исцеление"}, {"durability", "4/10"}, {"action", "1"}});
    // Indices run over magic items first and then stuff, so the key is 1 and the stuff heal is 2;
    // both heal copies form one entry with 10 + 6 = 16 casts.
    const auto entries = CQuickUseLists::Spells(user);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].caption, "Исцеление (кастов 16)");
    EXPECT_EQ(entries[0].index, 2);  // combined index: the stuff copy, used more
    EXPECT_EQ(CQuickUseLists::SpellByIndex(user, 2).attribute("action").as_int(), 1);
    EXPECT_EQ(std::string(CQuickUseLists::SpellByIndex(user, 1).attribute("img").as_string()), "key");
    EXPECT_FALSE(CQuickUseLists::SpellByIndex(user, 3));
    EXPECT_FALSE(CQuickUseLists::SpellByIndex(user, -1));
    // SpellByImage returns the first copy in that order, the magic one, not the copy chosen for
    // the entry.
    EXPECT_EQ(std::string(CQuickUseLists::SpellByImage(user, "heal").attribute("durability").as_string()), "0/10");
}

TEST_F(UserFixture, SetScriptsFindTheFirstChildWithAnId) {
    Add("complects", {{"caption", "Боевой"}});
    Add("complects", {{"caption", "Боевой"}, {"id", "1001"}});
    Add("complects", {{"caption", "Пустой"}, {"id", ""}});
    Add("priems", {{"caption", "Атака"}, {"id", "7"}});
    // The first "Боевой" has no id and is passed over for the next one that has an id; an empty id
    // counts as none and gives an empty script, as an unknown caption does.
    EXPECT_EQ(CQuickUseLists::ComplectScript(user, "Боевой"), "top.QV.loadPage('/main.pl?skmp=1001');");
    EXPECT_EQ(CQuickUseLists::ComplectScript(user, "Пустой"), "");
    EXPECT_EQ(CQuickUseLists::ComplectScript(user, "Нет"), "");
    EXPECT_EQ(CQuickUseLists::PriemScript(user, "Атака"), "top.QV.loadPage('/main.pl?edit=0.1&trick_set=7');");
}

TEST_F(UserFixture, UseCastCarriesTheParametersTheSpellTakes) {
    pugi::xml_node one = Add("magic", {{"img", "fire"}, {"param1", "target"}});
    pugi::xml_node two = Add("magic", {{"img", "curse"}, {"param1", "target"}, {"param2", "text"}});
    pugi::xml_node none = Add("magic", {{"img", "self"}});
    // Each paramN attribute on the spell adds one query parameter: the first carries the target
    // percent-encoded byte by byte from CP1251, the second is sent only when the last argument is
    // true, and a spell with neither sends only use and n.
    EXPECT_EQ(CQuickUseLists::UseCastScript(one, W("Сова Ночная"), "x", true),
              "top.QV.useCast(\"use=fire&param=%D1%EE%E2%E0%20%CD%EE%F7%ED%E0%FF&n=-1\");");
    EXPECT_EQ(CQuickUseLists::UseCastScript(two, "a", "b c", true), "top.QV.useCast(\"use=curse&param=a&param2=b%20c&n=-1\");");
    EXPECT_EQ(CQuickUseLists::UseCastScript(two, "a", "b", false), "top.QV.useCast(\"use=curse&param=a&n=-1\");");
    EXPECT_EQ(CQuickUseLists::UseCastScript(none, "a", "b", true), "top.QV.useCast(\"use=self&n=-1\");");
}

// Game texts reach scripts only escaped: a crafted name cannot end the literal or the script
// element around it.
TEST_F(UserFixture, CraftedNamesStayInsideTheirLiterals) {
    // The image and name hold both quote kinds and a closing script tag, so the test checks that
    // each is escaped where it lands.
    Add("elixirs", {{"img", "a'b\"c"}, {"name", "Зелье');alert(1);//</script><script>x('"}, {"durability", "0/1"}});
    Add("magic", {{"img", "x\");alert(1);//"}, {"param1", "t"}});
    const std::string elixir = CQuickUseLists::ElixirScript(user, 0);
    // Single and double quotes get a backslash and "</" becomes "<\/", so the name stays one
    // literal and cannot close the surrounding script element.
    EXPECT_EQ(elixir, "top.QV.drinkElixir('a\\'b\\\"c','" + W("Зелье") +
                          "\\');alert(1);//<\\/script><script>x(\\'')");
    // Here the image sits inside a double-quoted literal, so its double quote must arrive escaped
    // as x\".
    const std::string cast = CQuickUseLists::UseCastScript(user.child("magic").first_child(), "t\"'", "", false);
    EXPECT_EQ(UnescapedQuotes(cast, '"'), 2) << cast;  // only the literal's own two
    EXPECT_NE(cast.find("x\\\");alert"), std::string::npos) << cast;
    EXPECT_EQ(cast.find("</"), std::string::npos);
    EXPECT_EQ(CQuickUseLists::AddSysScript("a'</script>"), "top.QV.addSys('a\\'<\\/script>');");
}

TEST_F(UserFixture, PetFeedsOnTheFirstFood) {
    EXPECT_EQ(CQuickUseLists::PetFeedAddress(user), "");
    // With no PetFoods list the address is empty; once the list exists only the first item's href
    // is used, with "&autoback" appended.
    Add("PetFoods", {{"href", "/main.pl?pet=1&eat=pet&id=5"}});
    Add("PetFoods", {{"href", "/main.pl?pet=1&eat=pet&id=6"}});
    EXPECT_EQ(CQuickUseLists::PetFeedAddress(user), "/main.pl?pet=1&eat=pet&id=5&autoback");
}

}  // namespace
}  // namespace qv
