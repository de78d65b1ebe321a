/*
 * Tests CDungeonPlace::Read, which finds the dungeonName and dungeonFloor assignments in a page's
 * script and turns them into indexes into a dungeon XML file. The dungeon index is the position of
 * the element whose caption matches the name. The floor index is the page's floor number minus
 * one, and it must exist as a child. The fixture keeps the file in UTF-8 and converts each page to
 * cp1251 before reading. ScriptValue, the quoted-value reader Read relies on, is tested on its
 * own.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/Cp1251.h"
#include "pages/CDungeonPlace.h"

namespace qv {
namespace {

// Two dungeons as the dungeon file holds them (UTF-8 in memory): three floors, then two.
class DungeonPlaceTest : public ::testing::Test {
protected:
    // The ASSERT stops the test if the XML fails to parse. The comment node between the dungeons
    // must not shift the second dungeon's index from 1.
    void SetUp() override {
        ASSERT_TRUE(doc_.load_string(
            "<base><dungeon1 caption=\"Пещеры Забытого рудника\"><floor1/><floor2/><floor3/></dungeon1>"
            "<!-- a note --><dungeon2 caption=\"Катакомбы Старого храма\"><floor1/><floor2/></dungeon2></base>"));
    }
    std::optional<CDungeonPlace::Place> Read(const std::string& utf8Page) {
        return CDungeonPlace::Read(Cp1251::FromUtf8(utf8Page), doc_.document_element());
    }
    pugi::xml_document doc_;
};

// The page floor is 1-based and the Place floor 0-based, so "dungeonFloor = 2" gives floor 1.
// Blanks around the name are trimmed, and a quoted floor number is accepted.
TEST_F(DungeonPlaceTest, PlaceFromThePageScript) {
    struct Case {
        const char* page;
        int dungeon, floor;
    } cases[] = {
        {"<SCRIPT>var here = 'x2y3';\nvar dungeonName = 'Пещеры Забытого рудника', dungeonFloor = 2;</SCRIPT>", 0, 1},
        {"<script>var dungeonFloor=1; var dungeonName=\"Катакомбы Старого храма\";</script>", 1, 0},
        {"<script>dungeonName = ' Катакомбы Старого храма '; dungeonFloor = '2';</script>", 1, 1},
        // A comparison and a longer name come first; the assignment is what counts.
        {"<script>if (dungeonName == 'x') go(); var mydungeonName = 'Другое'; var dungeonName = "
         "'Пещеры Забытого рудника'; var dungeonFloor = 3;</script>",
         0, 2},
    };
    for (const Case& c : cases) {
        const auto place = Read(c.page);
        ASSERT_TRUE(place) << c.page;
        EXPECT_EQ(*place, (CDungeonPlace::Place{c.dungeon, c.floor})) << c.page;
    }
}

// No place is read for a floor outside 1 to the floor count, a floor that is not a number, a floor
// too large to read, an empty name or a quoted name cut by a newline.
TEST_F(DungeonPlaceTest, NoPlaceWhenThePageOrTheFileLacksIt) {
    const char* pages[] = {
        "<H3>Подземелье</H3>",                                                            // names nothing
        "<script>var dungeonName = 'Пещеры Забытого рудника';</script>",                 // no floor
        "<script>var dungeonName = 'Старые шахты', dungeonFloor = 1;</script>",          // unknown dungeon
        "<script>var dungeonName = 'Пещеры Забытого рудника', dungeonFloor = 4;</script>",  // past the last floor
        "<script>var dungeonName = 'Пещеры Забытого рудника', dungeonFloor = 0;</script>",
        "<script>var dungeonName = 'Пещеры Забытого рудника', dungeonFloor = -1;</script>",
        "<script>var dungeonName = 'Пещеры Забытого рудника', dungeonFloor = '2a';</script>",
        "<script>var dungeonName = 'Пещеры Забытого рудника\n', dungeonFloor = 2;</script>",  // unterminated
        "<script>var dungeonName = '', dungeonFloor = 1;</script>",
        "<script>var dungeonName = 'Пещеры Забытого рудника', dungeonFloor = 99999999999;</script>",
    };
    for (const char* page : pages) EXPECT_FALSE(Read(page)) << page;
}

// Backslash escapes are undone, and an unquoted number comes back as written. There is no value
// for an unterminated quote, for nothing after "=", or when the asked name is only the start of a
// longer one.
TEST_F(DungeonPlaceTest, ScriptValueUndoesEscapes) {
    EXPECT_EQ(CDungeonPlace::ScriptValue("a = 'it\\'s \\\\ here';", "a"), "it's \\ here");
    EXPECT_EQ(CDungeonPlace::ScriptValue("a = \"say \\\"hi\\\"\";", "a"), "say \"hi\"");
    EXPECT_EQ(CDungeonPlace::ScriptValue("a = 12;", "a"), "12");
    EXPECT_FALSE(CDungeonPlace::ScriptValue("a = 'open", "a"));
    EXPECT_FALSE(CDungeonPlace::ScriptValue("a =", "a"));
    EXPECT_FALSE(CDungeonPlace::ScriptValue("ab = 1", "a"));
}

}  // namespace
}  // namespace qv
