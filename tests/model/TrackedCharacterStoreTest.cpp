/*
 * Round-trips tracked characters and their sections through an XML document. Load fills a CBKUsers
 * list from the persones sections, section edits change the titles, Save writes the list back, and
 * SavedAndRead shows what a fresh reader gets. Attributes the store does not handle, such as view,
 * survive the save.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/StoreTestUtil.h"
#include "model/CBKUsers.h"
#include "model/CTrackedCharacterStore.h"

namespace qv {
namespace {

using test::DocumentOf;
using test::SavedAndRead;
using Titles = std::vector<std::string>;

// Renders each character as login@section so a whole list can be compared in one expectation.
std::vector<std::string> Rows(const CBKUsers& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.Item(i)->Login + "@" + std::to_string(list.Item(i)->Section));
    return out;
}

TEST(TrackedCharacterStoreTest, SectionsAndRecordsSurviveChangesAndSaving) {
    auto doc = DocumentOf(
        "<base><persones view='kept'><section title='Друзья'><pers Login='a' Level='5'/></section>"
        "<section title='Враги'><pers Login='b'/></section></persones></base>");
    CTrackedCharacterStore store(*doc);
    CBKUsers list;
    store.Load(list);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"a@0", "b@1"}));
    EXPECT_EQ(store.SectionTitles(), (Titles{"Друзья", "Враги"}));

    EXPECT_EQ(store.AddSection("Клан"), 2);
    EXPECT_TRUE(store.RenameSection(0, "Свои"));
    EXPECT_FALSE(store.RenameSection(5, "x"));
    // Deleting section 1 drops b with it and moves the added "Клан" from index 2 to 1, the section
    // that c then joins.
    EXPECT_TRUE(store.DeleteSection(list, 1));
    EXPECT_FALSE(store.DeleteSection(list, 7));
    CBKUser added;
    added.Login = "c";
    list.CreateCharacter(added, 1);
    store.Save(list);

    auto back = SavedAndRead(*doc);
    CTrackedCharacterStore read(*back);
    CBKUsers readList;
    read.Load(readList);
    EXPECT_EQ(read.SectionTitles(), (Titles{"Свои", "Клан"}));
    EXPECT_EQ(Rows(readList), (std::vector<std::string>{"a@0", "c@1"}));
    EXPECT_EQ(readList.Item(0)->Level, 5);
    EXPECT_STREQ(back->root.child("persones").attribute("view").value(), "kept");
}

TEST(TrackedCharacterStoreTest, ReadingAddsNoSectionChangingCreatesIt) {
    auto doc = DocumentOf("<base/>");
    CTrackedCharacterStore store(*doc);
    CBKUsers list;
    store.Load(list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(store.SectionTitles().empty());
    // Loading and listing sections leave the document untouched; only AddSection creates persones,
    // returning index 0.
    EXPECT_FALSE(doc->root.child("persones"));
    EXPECT_EQ(store.AddSection("Друзья"), 0);
    EXPECT_EQ(CTrackedCharacterStore(*SavedAndRead(*doc)).SectionTitles(), Titles{"Друзья"});
}

}  // namespace
}  // namespace qv
