// The chat's stored lists: alert rules and quick phrases.
#include <gtest/gtest.h>

#include "chat/CFlashList.h"
#include "chat/CFlashRuleStore.h"
#include "chat/CPhraseStore.h"
#include "chat/CQuickPhrases.h"
#include "core/StoreTestUtil.h"

namespace qv {
namespace {

using test::DocumentOf;
using test::SavedAndRead;

// Stored rule 1 has Type='2' and is re-enabled, then rule 0 is erased, so after saving that rule
// comes first and is expected as kSuppress, with the new rule second. The section's unrelated
// "mark" attribute must survive the save.
TEST(ChatListStoresTest, AlertRulesReadChangeAndReadBack) {
    auto doc = DocumentOf(
        "<base><flashlist mark='kept'><item Enabled='1' Name='Привет' Type='0'/>"
        "<item Enabled='0' Name='Б' Type='2'/></flashlist></base>");
    CFlashRuleStore store(*doc);
    CFlashList rules;
    store.Load(rules);
    ASSERT_EQ(rules.items.size(), 2u);
    EXPECT_TRUE(rules.items[0].Enabled);
    rules.items[1].Enabled = true;
    rules.items.erase(rules.items.begin());
    rules.items.push_back(CFlashList::NewRule());
    store.Save(rules);

    // Assertions from here run against the document SavedAndRead returns, not against doc.
    auto back = SavedAndRead(*doc);
    CFlashList read;
    CFlashRuleStore(*back).Load(read);
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_TRUE(read.items[0].Enabled);
    EXPECT_EQ(read.items[0].Type, FLASHITEM::kSuppress);
    EXPECT_EQ(read.items[1].Name, CFlashList::NewRule().Name);
    EXPECT_STREQ(back->root.child("flashlist").attribute("mark").value(), "kept");
}

TEST(ChatListStoresTest, QuickPhrasesReadChangeAndReadBack) {
    std::string stored = "<base><chatqwords>";
    // Slots are numbered from 0, so slot 3 holds "фраза 3".
    for (int i = 0; i < CQuickPhrases::kCount; ++i) stored += "<item>фраза " + std::to_string(i) + "</item>";
    auto doc = DocumentOf(stored + "</chatqwords></base>");
    CPhraseStore store(*doc);
    CQuickPhrases phrases;
    store.Load(phrases);
    EXPECT_EQ(phrases.Phrase(3), "фраза 3");
    phrases.SetPhrase(3, "новая");
    store.Save(phrases);

    CQuickPhrases read;
    CPhraseStore(*SavedAndRead(*doc)).Load(read);
    EXPECT_EQ(read.Phrase(3), "новая");
    // The untouched slot 9 checks that Save writes every phrase, not only the changed one.
    EXPECT_EQ(read.Phrase(9), "фраза 9");
}

// With no sections present, Load gives an empty rule list and the built-in default phrases.
TEST(ChatListStoresTest, MissingSectionsReadAsDefaultsAndAreCreatedBySaving) {
    auto doc = DocumentOf("<base/>");
    CFlashList rules;
    CFlashRuleStore(*doc).Load(rules);
    EXPECT_TRUE(rules.items.empty());
    CQuickPhrases phrases;
    CPhraseStore(*doc).Load(phrases);
    EXPECT_EQ(phrases.Phrase(0), "Quovant #1");
    // Loading must not add nodes, so the root stays childless.
    EXPECT_FALSE(doc->root.first_child()) << "reading added a section";

    // Saving into a document without the sections creates them, and the whole phrase list must
    // read back equal.
    CPhraseStore(*doc).Save(phrases);
    CFlashRuleStore(*doc).Save(rules);
    auto back = SavedAndRead(*doc);
    EXPECT_TRUE(back->root.child("flashlist"));
    CQuickPhrases read;
    CPhraseStore(*back).Load(read);
    EXPECT_EQ(read.Phrases(), phrases.Phrases());
}

}  // namespace
}  // namespace qv
