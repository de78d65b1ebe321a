/*
 * Tests the store that ties nick lists to the qusers section of a wrapped XML document. Each list
 * kind is checked against the other after a save and a read back, and only writing creates the
 * section.
 */
#include <gtest/gtest.h>

#include "core/Cp1251.h"
#include "core/StoreTestUtil.h"
#include "model/CNickStore.h"

namespace qv {
namespace {

using test::DocumentOf;
using test::SavedAndRead;
using Kind = CNickList::Kind;
using Nicks = std::vector<std::string>;

constexpr const char* kQusers =
    "<base><qusers owner='kept'><item>Сова</item><item black='1'>Злыдень</item><item>Ветерок</item></qusers></base>";

// Loads one kind through a new store, so every check sees what the document holds rather than a
// list kept in memory.
Nicks Stored(CXMLWraper& doc, Kind kind) {
    CNickList list(kind);
    CNickStore(doc).Load(list);
    return list.Nicks();
}

TEST(NickStoreTest, EachListReadsAndSavesOnlyItsOwnItems) {
    struct Case {
        Kind kind;
        Nicks stored;
        Nicks otherStored;
    };
    // Each kind drops its first stored nick and appends Гром. The other kind's items and the owner
    // attribute of qusers must come through the save unchanged.
    for (const Case& c : {Case{Kind::Fighters, {"Сова", "Ветерок"}, {"Злыдень"}},
                          Case{Kind::BlackList, {"Злыдень"}, {"Сова", "Ветерок"}}}) {
        auto doc = DocumentOf(kQusers);
        CNickList list(c.kind);
        CNickStore store(*doc);
        store.Load(list);
        EXPECT_EQ(list.Nicks(), c.stored);
        list.Add("Гром");
        list.Delete(0);
        store.Save(list);

        auto back = SavedAndRead(*doc);
        Nicks expected(c.stored.begin() + 1, c.stored.end());
        expected.push_back("Гром");
        EXPECT_EQ(Stored(*back, c.kind), expected);
        const Kind other = c.kind == Kind::Fighters ? Kind::BlackList : Kind::Fighters;
        EXPECT_EQ(Stored(*back, other), c.otherStored);
        EXPECT_STREQ(back->root.child("qusers").attribute("owner").value(), "kept");
    }
}

TEST(NickStoreTest, SavedFightersAndTheBlackListCheck) {
    auto doc = DocumentOf(kQusers);
    CNickStore store(*doc);
    // The nick is trimmed before it is stored, so the read-back fighters end with Гром.
    EXPECT_TRUE(store.AddSavedFighter(" Гром "));
    EXPECT_FALSE(store.AddSavedFighter("Сова")) << "already saved";
    EXPECT_FALSE(store.AddSavedFighter("  "));
    EXPECT_EQ(Stored(*SavedAndRead(*doc), Kind::Fighters), (Nicks{"Сова", "Ветерок", "Гром"}));

    EXPECT_TRUE(store.IsBlackListed(Cp1251::FromUtf8("Злыдень")));
    EXPECT_FALSE(store.IsBlackListed(Cp1251::FromUtf8("Сова"))) << "a saved fighter is not black-listed";
    EXPECT_FALSE(store.IsBlackListed(""));
}

TEST(NickStoreTest, ReadingAddsNoSectionWritingCreatesIt) {
    auto doc = DocumentOf("<base/>");
    // This store is made from the root node rather than the wrapper. The check and lookups below
    // leave the document without a qusers element until a fighter is added.
    CNickStore store(doc->root);
    EXPECT_TRUE(Stored(*doc, Kind::Fighters).empty());
    EXPECT_FALSE(store.IsBlackListed("x"));
    EXPECT_FALSE(doc->root.child("qusers"));
    EXPECT_TRUE(store.AddSavedFighter("Сова"));
    EXPECT_EQ(Stored(*SavedAndRead(*doc), Kind::Fighters), Nicks{"Сова"});
}

}  // namespace
}  // namespace qv
