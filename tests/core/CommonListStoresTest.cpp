// The read-only lists of the common file: forums and cities.
#include <gtest/gtest.h>

#include "core/CCityStore.h"
#include "core/CForumStore.h"
#include "core/StoreTestUtil.h"

namespace qv {
namespace {

using test::DocumentOf;

// Between the two forum elements sits a text node. The size of 2 shows that only elements are
// read. Caption and number come back exactly as the attributes hold them.
TEST(CommonListStoresTest, ReadTheElementsInOrderSkippingText) {
    auto doc = DocumentOf(
        "<base><forums><f caption='Общий' n='1'/>text<f caption='Торговля' n='7'/></forums>"
        "<cities><c caption='Capital City' subHost='capital' pid='1'/><c caption='Dungeon'/></cities></base>");
    const std::vector<CForumStore::Forum> forums = CForumStore(*doc).Forums();
    ASSERT_EQ(forums.size(), 2u);
    EXPECT_EQ(forums[1].caption, "Торговля");
    EXPECT_EQ(forums[1].number, "7");
    // Cities come back as raw nodes, so a missing attribute such as pid tests false rather than
    // giving a default.
    const std::vector<pugi::xml_node> cities = CCityStore(*doc).Cities();
    ASSERT_EQ(cities.size(), 2u);
    EXPECT_STREQ(cities[0].attribute("subHost").value(), "capital");
    EXPECT_FALSE(cities[1].attribute("pid"));
}

TEST(CommonListStoresTest, MissingSectionsReadEmptyAndAreNotAdded) {
    auto doc = DocumentOf("<base/>");
    EXPECT_TRUE(CForumStore(*doc).Forums().empty());
    EXPECT_TRUE(CCityStore(*doc).Cities().empty());
    // Reading an absent section must not create it, so the root stays childless.
    EXPECT_FALSE(doc->root.first_child());
    // A holder that never opened a file also gives an empty list.
    CXMLWraper none;
    EXPECT_TRUE(CForumStore(none).Forums().empty());
}

}  // namespace
}  // namespace qv
