// The update key setting (settings/update key): the compiled-in default, a key set for the
// demo site, and repair of anything that is not a key.
#include <gtest/gtest.h>

#include "core/CXMLWraper.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"

namespace qv {
namespace {

// Loads the given XML into a fresh registry over a temporary folder and returns the key it ended
// with. When stored is given, it also reads the settings/update key attribute back from the same
// document after Load, which shows whether Load wrote its chosen value into the document.
std::string LoadedKey(const std::string& xml, std::string* stored = nullptr) {
    test::TempDir dir;
    TMyRegistry r(dir.path(), true);
    CXMLWraper d;
    EXPECT_TRUE(d.LoadFromBytes(xml));
    r.Load(d);
    // Read after Load on purpose: a missing or repaired key only shows up here if Load wrote it
    // back.
    if (stored) *stored = d.root.first_element_by_path("settings/update").attribute("key").value();
    return r.updateKey;
}

TEST(UpdateKeySetting, DefaultOverrideAndRepair) {
    const std::string demo = "ec7045c05afd8ea842014807292822b2348dc47e062922380ad8d82164c562cc";
    std::string stored;
    EXPECT_EQ(LoadedKey("<base/>", &stored), kDefaultUpdateKey);
    EXPECT_EQ(stored, kDefaultUpdateKey);  // written with its default when missing
    EXPECT_EQ(LoadedKey("<base><settings><update key=\"" + demo + "\"/></settings></base>"), demo);
    // None of these is accepted: the empty text, three characters, the demo key with its first two
    // characters changed to "zz", and the demo key with two more characters. Each must load as the
    // default and be written back as it.
    for (const char* bad : {"", "abc", "zz7045c05afd8ea842014807292822b2348dc47e062922380ad8d82164c562cc",
                            "ec7045c05afd8ea842014807292822b2348dc47e062922380ad8d82164c562cc00"}) {
        EXPECT_EQ(LoadedKey(std::string("<base><settings><update key=\"") + bad + "\"/></settings></base>", &stored),
                  kDefaultUpdateKey)
            << bad;
        EXPECT_EQ(stored, kDefaultUpdateKey);
    }
}

TEST(UpdateKeySetting, SavedAndListed) {
    test::TempDir dir;
    TMyRegistry r(dir.path(), true);
    // Sixty-four characters, the length of the demo key.
    r.updateKey = std::string(64, 'a');
    CXMLWraper d;
    ASSERT_TRUE(d.LoadFromBytes("<base/>"));
    r.Save(d);
    EXPECT_EQ(std::string(d.root.first_element_by_path("settings/update").attribute("key").value()), r.updateKey);
    bool listed = false;
    // The key must appear among the name and value pairs as "update/key"; any one matching pair
    // sets the flag.
    for (const auto& [name, value] : r.SettingLines()) listed |= name == "update/key" && value == r.updateKey;
    EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace qv
