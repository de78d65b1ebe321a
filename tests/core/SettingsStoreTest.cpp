/*
 * Tests CSettingsStore over a loaded document. Section is the settings element and OnlineList is
 * its child, and both are created when missing. A ProgramPassword set through one store is checked
 * through a second store built on the saved and reread document, and the rest of the settings
 * content survives that round trip.
 */
#include <gtest/gtest.h>

#include "core/CSettingsStore.h"
#include "core/StoreTestUtil.h"

namespace qv {
namespace {

using test::DocumentOf;
using test::SavedAndRead;

TEST(SettingsStoreTest, GivesItsPartsTheOptionsSectionAndLeavesTheOptionsAlone) {
    auto doc = DocumentOf(
        "<base><settings><general open='1'/><OnlineList><item caption='a'/></OnlineList></settings></base>");
    CSettingsStore store(*doc);
    EXPECT_EQ(store.Section(), doc->root.child("settings"));
    EXPECT_STREQ(store.OnlineList().first_child().attribute("caption").value(), "a");

    ASSERT_TRUE(store.ProgramPassword().Set("Сова", "секрет"));
    auto back = SavedAndRead(*doc);
    CSettingsStore read(*back);
    EXPECT_TRUE(read.ProgramPassword().Check("Сова", "секрет"));
    EXPECT_FALSE(read.ProgramPassword().Check("Сова", "другой"));
    EXPECT_STREQ(read.Section().child("general").attribute("open").value(), "1");
    EXPECT_EQ(read.OnlineList(), back->root.child("settings").child("OnlineList")) << "not a second list";
}

TEST(SettingsStoreTest, AMissingSectionAndListAreCreated) {
    auto doc = DocumentOf("<base/>");
    CSettingsStore store(*doc);
    // On a bare root there is no password and the blocked hosts text is empty, yet OnlineList
    // still returns a real node under a new settings element.
    EXPECT_FALSE(store.ProgramPassword().IsSet());
    EXPECT_EQ(store.BlockedHostsText(), "");
    const pugi::xml_node list = store.OnlineList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list, doc->root.child("settings").child("OnlineList"));
}

}  // namespace
}  // namespace qv
