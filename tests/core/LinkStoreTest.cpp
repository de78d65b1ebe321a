/*
 * Tests CLinkStore over a shared XML document. Read returns the links section as a tree of Item
 * values, and Tree returns a CLinkTree that edits the same document in place. Edits made through
 * the tree therefore show up after a save and reload, and attributes the store does not know about
 * stay on their nodes.
 */
#include <gtest/gtest.h>

#include "core/CLinkStore.h"
#include "core/StoreTestUtil.h"

namespace qv {
namespace {

using test::DocumentOf;
using test::SavedAndRead;
using Item = CLinkTree::Item;

TEST(LinkStoreTest, ChangesMadeThroughTheTreeAreReadBackAfterSaving) {
    auto doc = DocumentOf(
        "<base><links><link caption='Папка' IsFolder='True'><link caption='Игра' path='http://g/'/></link>"
        "<link caption='Форум' path='http://f/' extra='kept'/></links></base>");
    CLinkStore store(*doc);
    // An Item holds a caption, a path, a folder flag and its children; a folder reads with an
    // empty path.
    EXPECT_EQ(store.Read(), (std::vector<Item>{{"Папка", "", true, {{"Игра", "http://g/", false, {}}}},
                                               {"Форум", "http://f/", false, {}}}));
    CLinkTree tree = store.Tree();
    const std::vector<pugi::xml_node> top = tree.Children(tree.Root());
    ASSERT_EQ(top.size(), 2u);
    tree.Rename(top[1], "Форум игры");
    tree.Remove(tree.Children(top[0])[0]);
    tree.AddLink({}, "Новая", "example.com");

    auto back = SavedAndRead(*doc);
    EXPECT_EQ(CLinkStore(*back).Read(), (std::vector<Item>{{"Папка", "", true, {}},
                                                           {"Форум игры", "http://f/", false, {}},
                                                           {"Новая", "http://example.com", false, {}}}));
    const CLinkTree read = CLinkStore(*back).Tree();
    ASSERT_EQ(read.Children(read.Root()).size(), 3u);
    // The extra attribute is still on the renamed link after the round trip, so the edits change
    // single attributes and do not rebuild nodes.
    EXPECT_STREQ(read.Children(read.Root())[1].attribute("extra").value(), "kept");
}

TEST(LinkStoreTest, ReadingAddsNoSectionTheTreeCreatesIt) {
    auto doc = DocumentOf("<base/>");
    CLinkStore store(*doc);
    EXPECT_TRUE(store.Read().empty());
    // Reading an empty document adds no links section; the first AddLink through Tree() creates
    // it, and it then survives saving.
    EXPECT_FALSE(doc->root.child("links"));
    store.Tree().AddLink({}, "a", "http://a/");
    EXPECT_EQ(CLinkStore(*SavedAndRead(*doc)).Read().size(), 1u);
}

}  // namespace
}  // namespace qv
