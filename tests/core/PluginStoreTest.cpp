/*
 * Tests that CPluginStore reads a document's <plugins> section into a CPluginList and writes it
 * back. Names renders each entry as its name plus "+" for enabled or "-" for disabled, so a whole
 * list compares in one expectation. The first test edits the loaded list, saves it, then reloads
 * it from the re-read document; the second starts from a document without the section.
 */
#include <gtest/gtest.h>

#include "core/CPluginList.h"
#include "core/CPluginStore.h"
#include "core/StoreTestUtil.h"

namespace qv {
namespace {

using test::DocumentOf;
using test::SavedAndRead;

std::vector<std::string> Names(const CPluginList& list) {
    std::vector<std::string> out;
    for (const CPluginList::Entry& e : list.Entries()) out.push_back(e.name + (e.state ? "+" : "-"));
    return out;
}

TEST(PluginStoreTest, LoadsChangesAndReadsBackWhatWasSaved) {
    auto doc = DocumentOf(
        "<base><plugins order='kept'><item fid='0' file='/p/a.js' Name='Первый' state='1'/>"
        "<item fid='1' file='/p/b.js' Name='Второй' state='0'/></plugins></base>");
    CPluginStore store(*doc);
    CPluginList list("/p/");
    store.Load(list);
    // The Name attribute becomes the entry name, and state 1 or 0 becomes + or -.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Первый+", "Второй-"}));

    list.SetState(1, true);
    // Enabling index 1 and then removing index 0 leaves only the second item, now enabled.
    list.Remove(0);
    store.Save(list);

    auto back = SavedAndRead(*doc);
    CPluginList read("/p/");
    CPluginStore(*back).Load(read);
    EXPECT_EQ(Names(read), (std::vector<std::string>{"Второй+"}));
    // It was loaded with fid 1 and reads back as 0, so saving does not keep the loaded fid.
    EXPECT_EQ(read.Entries()[0].fid, 0);
    // Attributes of the section itself survive a save.
    EXPECT_STREQ(back->root.child("plugins").attribute("order").value(), "kept");
}

TEST(PluginStoreTest, AMissingSectionLoadsEmptyAndIsCreatedBySaving) {
    auto doc = DocumentOf("<base/>");
    CPluginStore store(*doc);
    CPluginList list("/p/");
    store.Load(list);
    EXPECT_TRUE(list.Entries().empty());
    // Load leaves the document untouched; only Save adds the section.
    EXPECT_FALSE(doc->root.child("plugins"));
    store.Save(list);
    EXPECT_TRUE(SavedAndRead(*doc)->root.child("plugins"));
}

}  // namespace
}  // namespace qv
