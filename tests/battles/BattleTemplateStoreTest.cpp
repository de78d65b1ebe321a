/*
 * Tests a battle-template store over an XML document: it reads the templates of the battleShablons
 * section, edits them through the editor returned by Templates(), and reads the saved document
 * back. The editor writes into the shared document, so a second store built over the
 * saved-and-read copy sees the edits, and attributes the store does not handle, such as mark,
 * survive the round trip.
 */
#include <gtest/gtest.h>

#include "battles/CBattleTemplateStore.h"
#include "core/StoreTestUtil.h"

namespace qv {
namespace {

using test::DocumentOf;
using test::SavedAndRead;
using Captions = std::vector<std::string>;

TEST(BattleTemplateStoreTest, ReadsEditsAndReadsBackAfterSaving) {
    auto doc = DocumentOf(
        "<base><battleShablons mark='kept'><item caption='Кулачный' type='0' startTime='1' comment='бой'/>"
        "<item caption='Групповой' type='2'/></battleShablons></base>");
    CBattleTemplateStore store(*doc);
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(store.Captions(), (Captions{"Кулачный", "Групповой"}));
    EXPECT_FALSE(store.BuildRequest(0, "12345").Empty());
    // An index past the two templates yields an empty request rather than failing.
    EXPECT_TRUE(store.BuildRequest(5, "12345").Empty());

    CBattleTemplates editor = store.Templates();
    BattleTemplate changed;
    // Select fills changed with the stored fields, so comment and startTime come back unchanged
    // beside the new caption and Kulak flag.
    ASSERT_TRUE(editor.Select(0, changed));
    changed.caption = "Кулачный 2";
    changed.Kulak = true;
    editor.Save(0, changed);
    // After removing index 1, the edited template stays first and the added one follows it, which
    // is the order the captions check below expects.
    editor.Remove(1);
    BattleTemplate added;
    added.caption = "Хаос";
    added.type = BattleTemplate::kChaotic;
    editor.Add(added);

    auto back = SavedAndRead(*doc);
    CBattleTemplateStore read(*back);
    EXPECT_EQ(read.Captions(), (Captions{"Кулачный 2", "Хаос"}));
    BattleTemplate first;
    ASSERT_TRUE(read.Templates().Select(0, first));
    EXPECT_TRUE(first.Kulak);
    EXPECT_EQ(first.comment, "бой");
    EXPECT_EQ(first.startTime, 1);
    EXPECT_STREQ(back->root.child("battleShablons").attribute("mark").value(), "kept");
}

TEST(BattleTemplateStoreTest, ReadingAddsNoSectionTheEditorCreatesIt) {
    auto doc = DocumentOf("<base/>");
    CBattleTemplateStore store(*doc);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_TRUE(store.Captions().empty());
    EXPECT_TRUE(store.BuildRequest(0, "12345").Empty());
    // Reading a document without the section leaves it absent; only the Add below creates it.
    EXPECT_FALSE(doc->root.child("battleShablons"));
    BattleTemplate t;
    t.caption = "a";
    store.Templates().Add(t);
    EXPECT_EQ(CBattleTemplateStore(*SavedAndRead(*doc)).Captions(), Captions{"a"});
}

}  // namespace
}  // namespace qv
