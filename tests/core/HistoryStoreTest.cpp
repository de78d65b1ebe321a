/*
 * Tests CHistoryStore, which loads and saves one of two string lists kept in a shared XML
 * document: addresses under NavList and character names under QuickUserList. Each parameterised
 * case runs against one list and then checks that a save and reload returns the changed list. It
 * also checks that the other list and the section's own attributes survive, and that only saving
 * creates a missing section.
 */
#include <gtest/gtest.h>

#include "core/CHistoryStore.h"
#include "core/StoreTestUtil.h"

namespace qv {
namespace {

using test::DocumentOf;
using test::SavedAndRead;
using List = CHistoryStore::List;
using Entries = std::vector<std::string>;

// The mark attribute on NavList is not part of either list; it checks that Save rewrites the items
// and keeps the section's attributes.
constexpr const char* kLists =
    "<base><NavList mark='kept'><item path='http://a/'/><item path='http://b/'/></NavList>"
    "<QuickUserList><item path='Сова'/></QuickUserList></base>";

struct Case {
    List list;
    const char* section;
    Entries stored;
};

class HistoryStoreTest : public ::testing::TestWithParam<Case> {};

TEST_P(HistoryStoreTest, ReadsAndSavesItsOwnListOnly) {
    const Case& c = GetParam();
    auto doc = DocumentOf(kLists);
    CHistoryStore store(*doc, c.list);
    EXPECT_EQ(store.Load(), c.stored);

    // Putting an entry at the front and dropping the last one changes both the order and the
    // contents, so a store that only appends would fail.
    Entries changed = c.stored;
    changed.insert(changed.begin(), "новое");
    changed.pop_back();
    store.Save(changed);

    auto back = SavedAndRead(*doc);
    EXPECT_EQ(CHistoryStore(*back, c.list).Load(), changed);
    // The other list, read from a fresh copy of kLists, is the reference that the saved document
    // must still match.
    const List other = c.list == List::Addresses ? List::CharacterNames : List::Addresses;
    EXPECT_EQ(CHistoryStore(*back, other).Load(), CHistoryStore(*DocumentOf(kLists), other).Load());
    EXPECT_STREQ(back->root.child("NavList").attribute("mark").value(), "kept");
}

TEST_P(HistoryStoreTest, AMissingSectionReadsEmptyAndIsCreatedBySaving) {
    const Case& c = GetParam();
    auto doc = DocumentOf("<base/>");
    CHistoryStore store(*doc, c.list);
    EXPECT_TRUE(store.Load().empty());
    // Load on a document with no section must leave the document unchanged; the section appears
    // only after Save.
    EXPECT_FALSE(doc->root.child(c.section)) << "reading added the section";
    store.Save({"x"});
    EXPECT_EQ(CHistoryStore(*SavedAndRead(*doc), c.list).Load(), Entries{"x"});
    EXPECT_TRUE(doc->root.child(c.section));
}

INSTANTIATE_TEST_SUITE_P(Lists, HistoryStoreTest,
                         ::testing::Values(Case{List::Addresses, "NavList", {"http://a/", "http://b/"}},
                                           Case{List::CharacterNames, "QuickUserList", {"Сова"}}));

}  // namespace
}  // namespace qv
