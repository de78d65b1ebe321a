/*
 * Tests that the notebook a store hands out edits the wrapped document's MyNotes element itself.
 * Its changes survive a save and a read back with other attributes kept, and a missing element is
 * created holding the default first section.
 */
#include <gtest/gtest.h>

#include "core/StoreTestUtil.h"
#include "model/CNotesStore.h"

namespace qv {
namespace {

using test::DocumentOf;
using test::SavedAndRead;

TEST(NotesStoreTest, TheBookWritesIntoTheStoredSection) {
    auto doc = DocumentOf("<base><MyNotes kept='1'><section title='1'/><section title='Бои'/></MyNotes></base>");
    CNotesStore store(*doc);
    CNotesBook book = store.Book();
    EXPECT_EQ(book.SectionCount(), 2);
    EXPECT_TRUE(book.RenameSection(1, "Поединки"));
    EXPECT_EQ(book.AddSection("Торговля"), 2);

    auto back = SavedAndRead(*doc);
    CNotesBook read = CNotesStore(*back).Book();
    EXPECT_EQ(read.SectionCount(), 3);
    EXPECT_EQ(read.SectionTitle(1), "Поединки");
    EXPECT_EQ(read.SectionTitle(2), "Торговля");
    EXPECT_STREQ(back->root.child("MyNotes").attribute("kept").value(), "1");
    // Section() hands back the same MyNotes node the book reads and writes.
    EXPECT_EQ(CNotesStore(*back).Section(), back->root.child("MyNotes"));
}

TEST(NotesStoreTest, AMissingSectionIsCreatedWithTheFirstNotebookSection) {
    auto doc = DocumentOf("<base/>");
    EXPECT_EQ(CNotesStore(*doc).Book().SectionCount(), 1);
    EXPECT_EQ(CNotesStore(*SavedAndRead(*doc)).Book().SectionTitle(0), "1");
}

}  // namespace
}  // namespace qv
