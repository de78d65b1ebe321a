/*
 * Checks CBattleTemplates, which keeps battle templates as "item" elements under one XML section
 * and turns a chosen template into a request body and address suffix. Each test starts from an
 * empty section. The tests compare request bodies byte by byte for every battle type and check the
 * attributes written on save and the values read back. They also cover old elements, removal, the
 * controls each type enables and count parsing.
 */
#include <gtest/gtest.h>

#include "battles/CBattleTemplates.h"
#include "core/Cp1251.h"
#include "core/MessageBoxes.h"

namespace qv {
namespace {

std::string Cp(const char* utf8) { return Cp1251::FromUtf8(utf8); }

// The section is declared before the model, so it exists when the model's initializer takes it.
struct TemplatesFixture : ::testing::Test {
    pugi::xml_document doc;
    pugi::xml_node section = doc.append_child("base").append_child("battleShablons");
    CBattleTemplates model{section};
};

// A base group template: startTime 1 is sent as startime=600, TimeOut 0 as timeout=1, own level 7
// as levellogin1=99, and Kulak as k=1.
BattleTemplate Group() {
    BattleTemplate t;
    t.caption = "Группа";
    t.type = BattleTemplate::kGroup;
    t.myTeamCount = 3;
    t.myTeamLevel = 7;
    t.TeamCount = 2;
    t.TeamLevel = 0;
    t.startTime = 1;
    t.TimeOut = 0;
    t.Kulak = true;
    t.comment = "x";
    return t;
}

// The name is used as the test name by the last argument of the instantiation.
struct RequestCase {
    const char* name;
    BattleTemplate t;
    std::string body;  // Windows-1251
    const char* suffix;
};

class BuildRequestTest : public TemplatesFixture,
                         public ::testing::WithParamInterface<RequestCase> {};

// Each case adds its template as entry 0 and builds it with the id "abc", which is sent as my_id.
TEST_P(BuildRequestTest, BodyIsByteExact) {
    const RequestCase& c = GetParam();
    model.Add(c.t);
    BattleRequest r = model.BuildRequest(0, "abc");
    EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(r.suffix, c.suffix);
}

// Edits a copy of the template, so one base can feed several cases.
BattleTemplate With(BattleTemplate t, void (*edit)(BattleTemplate&)) {
    edit(t);
    return t;
}

BattleTemplate Chaos() {
    BattleTemplate t;
    t.type = BattleTemplate::kChaotic;
    t.startTime = 4;
    t.TimeOut = 2;
    t.myTeamLevel = 1;
    t.comment = "бой";
    return t;
}

// Chaotic templates send startTime 4 as startime2=1800, TimeOut 2 as timeout=3 and own level 1 as
// 3. They always carry k and end with all=0. The physical body ignores the comment, and type 7
// gives an empty body and suffix.
INSTANTIATE_TEST_SUITE_P(
    Types, BuildRequestTest,
    ::testing::Values(
        RequestCase{"Physical", With({}, [](BattleTemplate& t) { t.comment = "ignored"; }),
                    "level=fiz&my_id=abc&open=" + Cp("Подать заявку"), "?level=fiz"},
        RequestCase{"Group", Group(),
                    "level=group&my_id=abc&timeout=1&startime=600&nlogin1=3&levellogin1=99"
                    "&nlogin2=2&levellogin2=0&k=1&cmt=x&open=" +
                        Cp("Начнем месилово! :)"),
                    "?level=group"},
        RequestCase{"GroupAllFlagsOutOfRange",
                    With(Group(),
                         [](BattleTemplate& t) {
                             // TimeOut 5 and startTime -1 give empty timeout and startime values.
                             // Own level 6 is kept and opponent level 8 is sent as 99. Kulak false
                             // drops k altogether. Invisible adds nothing to a group body, and the
                             // & in the comment goes out as %26.
                             t.Kulak = false;
                             t.Travma = t.DeathDamage = t.Invisible = true;
                             t.TimeOut = 5;
                             t.startTime = -1;
                             t.myTeamLevel = 6;
                             t.TeamLevel = 8;
                             t.comment = "а&б";
                         }),
                    "level=group&my_id=abc&timeout=&startime=&nlogin1=3&levellogin1=6"
                    "&nlogin2=2&levellogin2=99&travma=on&mut_clever=on&cmt=%E0%26%E1&open=" +
                        Cp("Начнем месилово! :)"),
                    "?level=group"},
        RequestCase{"ChaoticNoLimit", Chaos(),
                    "level=haos&my_id=abc&startime2=1800&timeout=3&levellogin1=3&k=0"
                    "&open=%CF%EE%E4%E0%F2%FC+%E7%E0%FF%E2%EA%F3&cmt=%E1%EE%E9&all=0",
                    "?level=haos"},
        RequestCase{"ChaoticTwentyFightersAllFlags",
                    With(Chaos(),
                         [](BattleTemplate& t) {
                             // nLogin 1 adds nlogin=1 after k, own level 2 is sent as 6, and
                             // Invisible adds mut_hidden=on after the other flags.
                             t.nLogin = 1;
                             t.Kulak = t.Travma = t.DeathDamage = t.Invisible = true;
                             t.myTeamLevel = 2;
                         }),
                    "level=haos&my_id=abc&startime2=1800&timeout=3&levellogin1=6&k=1&nlogin=1"
                    "&travma=on&mut_clever=on&mut_hidden=on"
                    "&open=%CF%EE%E4%E0%F2%FC+%E7%E0%FF%E2%EA%F3&cmt=%E1%EE%E9&all=0",
                    "?level=haos"},
        RequestCase{"ChaoticLevelMapping",
                    With(Chaos(), [](BattleTemplate& t) { t.myTeamLevel = 0; t.comment = ""; }),
                    "level=haos&my_id=abc&startime2=1800&timeout=3&levellogin1=0&k=0"
                    "&open=%CF%EE%E4%E0%F2%FC+%E7%E0%FF%E2%EA%F3&cmt=&all=0",
                    "?level=haos"},
        RequestCase{"UnknownType", With({}, [](BattleTemplate& t) { t.type = 7; }), "", ""}),
    [](const ::testing::TestParamInfo<RequestCase>& i) { return std::string(i.param.name); });

// Each contract build shows one message box and gives an empty request, which accounts for the two
// boxes. The indexes 1 and -1 lie outside the list and return empty without a box.
TEST_F(TemplatesFixture, ContractAndMissingGiveNothing) {
    BattleTemplate t;
    t.type = BattleTemplate::kContract;
    model.Add(t);
    MessageBoxCapture boxes;
    EXPECT_TRUE(model.BuildRequest(0, "abc").Empty());
    EXPECT_TRUE(model.BuildRequest(0, "abc").suffix.empty());
    EXPECT_TRUE(model.BuildRequest(1, "abc").Empty());
    EXPECT_TRUE(model.BuildRequest(-1, "abc").Empty());
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "ВНИМАНИЕ!!!\r\nNot worked yet...");
}

// Add returns the new index and writes an item element with flags as "true" or "false";
// DeathDamage is stored as "Death-Damage". Select past the end returns false.
TEST_F(TemplatesFixture, AddSelectSaveRoundTrip) {
    BattleTemplate t = Group();
    t.DeathDamage = true;
    EXPECT_EQ(model.Add(t), 0);
    pugi::xml_node e = section.first_child();
    EXPECT_STREQ(e.name(), "item");
    EXPECT_STREQ(e.attribute("Kulak").value(), "true");
    EXPECT_STREQ(e.attribute("Invisible").value(), "false");
    EXPECT_STREQ(e.attribute("Death-Damage").value(), "true");
    EXPECT_EQ(e.attribute("myTeamCount").as_int(), 3);
    BattleTemplate back;
    ASSERT_TRUE(model.Select(0, back));
    EXPECT_EQ(back.caption, t.caption);
    EXPECT_EQ(back.type, t.type);
    EXPECT_EQ(back.myTeamLevel, 7);
    EXPECT_EQ(back.TeamCount, 2);
    EXPECT_TRUE(back.Kulak && back.DeathDamage && !back.Travma && !back.Invisible);
    EXPECT_EQ(back.comment, "x");
    EXPECT_FALSE(model.Select(1, back));
}

// An item without nLogin reads as 0, and Select writes nLogin="0" onto the element; flags missing
// from it read as false.
TEST_F(TemplatesFixture, OldElementGetsNLoginWhenSelected) {
    pugi::xml_node old = section.append_child("item");
    old.append_attribute("caption") = "old";
    old.append_attribute("type") = "3";
    BattleTemplate t;
    ASSERT_TRUE(model.Select(0, t));
    EXPECT_EQ(t.nLogin, 0);
    EXPECT_STREQ(old.attribute("nLogin").value(), "0");
    EXPECT_FALSE(t.DeathDamage || t.Invisible);
}

// After entry 0 is removed, index 0 refers to "b", and Save overwrites it in place. With two
// entries left, 2 is past the end for Save, just as 5 is for Remove.
TEST_F(TemplatesFixture, DeleteKeepsOtherEntriesOnTheirElements) {
    for (const char* name : {"a", "b", "c"}) {
        BattleTemplate t;
        t.caption = name;
        model.Add(t);
    }
    ASSERT_TRUE(model.Remove(0));
    EXPECT_EQ(model.Captions(), (std::vector<std::string>{"b", "c"}));
    BattleTemplate t;
    t.caption = "B2";
    ASSERT_TRUE(model.Save(0, t));
    EXPECT_EQ(model.Captions(), (std::vector<std::string>{"B2", "c"}));
    EXPECT_FALSE(model.Remove(5));
    EXPECT_FALSE(model.Save(2, t));
}

// Type 0 enables none of the controls checked. Types 1 and 2 enable the team fields and flags but
// not fighters or invisible. Type 3 enables the chaotic set without the opponent and count fields.
TEST(TemplateControlsTest, ByType) {
    TemplateControls physical = CBattleTemplates::ControlsFor(0);
    EXPECT_FALSE(physical.start || physical.comment || physical.kulak || physical.fighters);
    for (int type : {1, 2}) {
        TemplateControls c = CBattleTemplates::ControlsFor(type);
        EXPECT_TRUE(c.start && c.timeOut && c.ownLevel && c.opponentLevel && c.ownCount &&
                    c.opponentCount && c.comment && c.kulak && c.travma && c.deathDamage);
        EXPECT_FALSE(c.fighters || c.invisible);
    }
    TemplateControls chaos = CBattleTemplates::ControlsFor(3);
    EXPECT_TRUE(chaos.start && chaos.timeOut && chaos.ownLevel && chaos.fighters &&
                chaos.comment && chaos.kulak && chaos.travma && chaos.deathDamage &&
                chaos.invisible);
    EXPECT_FALSE(chaos.opponentLevel || chaos.ownCount || chaos.opponentCount);
    EXPECT_EQ(CBattleTemplates::OwnLevels(2).size(), 8u);
    EXPECT_EQ(CBattleTemplates::OwnLevels(2).back(), "мой клан");
    EXPECT_EQ(CBattleTemplates::OwnLevels(3).size(), 3u);
}

// Spaces around the number and a leading minus are accepted; an empty text or trailing characters
// fail, and v is compared only on success.
TEST(TemplateCountTest, ParseCount) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"12", true, 12}, {" 7 ", true, 7}, {"", false, 0}, {"1a", false, 0},
                 {"abc", false, 0}, {"-3", true, -3}};
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(CBattleTemplates::ParseCount(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

}  // namespace
}  // namespace qv
