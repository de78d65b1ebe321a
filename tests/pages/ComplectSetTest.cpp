// Dresser sets as data: what a "save:" address may store, what a list line may give back.
#include <gtest/gtest.h>

#include "core/Cp1251.h"
#include "pages/CComplectSet.h"

using qv::CComplectSet;

// The name is trimmed of blanks at both ends, as in the first case. "%20" still decodes to a
// blank, and the scheme is matched in any case. A name that is only blanks, or 65 characters long,
// is refused. So are items that are not double-quoted identifiers, including an empty or missing
// list.
TEST(ComplectSet, SaveAddresses) {
    struct Case {
        std::string address;       // after percent-decoding, cp1251
        bool stored;
        std::string line;          // the list line when stored
    };
    const std::string cyr = qv::Cp1251::FromUtf8("Мой набор");
    const std::vector<Case> cases = {
        {"save://qv/ " + cyr + " &items=\"sw_uchebny\",\"hm_kolpak\"", true, cyr + ",\"sw_uchebny\",\"hm_kolpak\""},
        {"save://qv/A%20B&items=\"undefined\",\"ax_lesorub\"", true, "A B,\"undefined\",\"ax_lesorub\""},
        {"SAVE://qv/Up&items=\"kn_shilo\"", true, "Up,\"kn_shilo\""},
        // The newline that split the list's line, other control characters, a comma or quote.
        {"save://qv/Name\nOther&items=\"kn_shilo\"", false, ""},
        {"save://qv/Name\rOther&items=\"kn_shilo\"", false, ""},
        {"save://qv/Na\x01me&items=\"kn_shilo\"", false, ""},
        {"save://qv/Na\x7fme&items=\"kn_shilo\"", false, ""},
        {"save://qv/Na,me&items=\"kn_shilo\"", false, ""},
        {"save://qv/Na\"me&items=\"kn_shilo\"", false, ""},
        {"save://qv/   &items=\"kn_shilo\"", false, ""},
        {"save://qv/" + std::string(65, 'x') + "&items=\"kn_shilo\"", false, ""},
        // Items that are script, not identifiers.
        {"save://qv/Name&items=1);alert(1);(1", false, ""},
        {"save://qv/Name&items=\"a\"),alert(1),(\"b\"", false, ""},
        {"save://qv/Name&items=\"a b\"", false, ""},
        {"save://qv/Name&items=\"\"", false, ""},
        {"save://qv/Name&items=kn_shilo", false, ""},
        {"save://qv/Name&items=", false, ""},
        {"save://qv/Name", false, ""},
        {"frf://qv/Name&items=\"kn_shilo\"", false, ""},
    };
    // The line is compared only when a set was stored.
    for (const auto& c : cases) {
        const auto set = CComplectSet::FromSaveAddress(c.address);
        EXPECT_EQ(set.has_value(), c.stored) << c.address;
        if (set && c.stored) {
            EXPECT_EQ(set->Line(), c.line) << c.address;
        }
    }
}

// Exactly kPlaces items are accepted, and one more is refused. A "undefined" place reads back as
// an empty string in Items(). Line() writes it back as "undefined", as the second SaveAddresses
// case shows.
TEST(ComplectSet, PlacesOfTheDoll) {
    std::string items;
    for (size_t i = 0; i < CComplectSet::kPlaces; ++i) items += (i ? ",\"undefined\"" : "\"kn_shilo\"");
    const auto full = CComplectSet::FromSaveAddress("save://qv/Full&items=" + items);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->Items().size(), CComplectSet::kPlaces);
    EXPECT_EQ(full->Items()[0], "kn_shilo");
    EXPECT_EQ(full->Items()[1], "");
    EXPECT_FALSE(CComplectSet::FromSaveAddress("save://qv/Over&items=" + items + ",\"kn_shilo\"").has_value());
}

// The empty middle place survives the Line and FromLine round trip. Lines with no item list,
// unquoted script or an empty name are refused, and Make refuses a quote inside an item and an
// empty list.
TEST(ComplectSet, ListLinesRoundTripAndBadLinesAreRefused) {
    const auto set = CComplectSet::Make("PvE", {"st_vereskovy", "", "bt_kozhanye"});
    ASSERT_TRUE(set.has_value());
    const auto again = CComplectSet::FromLine(set->Line());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->Name(), "PvE");
    EXPECT_EQ(again->Items(), set->Items());
    // A line written by an older version with stored script is not offered.
    for (const char* line : {"Name", "Name,1);alert(1);(1", "Other&items=1);x;(1", ",\"kn_shilo\""})
        EXPECT_FALSE(CComplectSet::FromLine(line).has_value()) << line;
    EXPECT_FALSE(CComplectSet::Make("Name", {"a'b"}).has_value());
    EXPECT_FALSE(CComplectSet::Make("Name", {}).has_value());
}
