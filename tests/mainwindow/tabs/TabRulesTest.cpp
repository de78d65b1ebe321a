/*
 * Checks the static address and script rules of CTabRules, with no window involved. The rules
 * covered are: getting an encyclopedia item name from a game address, building the info script
 * only when asked, recognising info and dresser addresses, building a character address, and
 * showing escaped letters readably. Expected addresses are built from the hosts in the Deployment
 * that Hosts() returns, so the cases follow whichever hosts it names.
 */
#include <gtest/gtest.h>

#include "core/Deployment.h"
#include "mainwindow/tabs/CTabRules.h"

namespace qv {
namespace {

// Only the two game hosts, each with its own path shape, yield a name. The same path on another
// domain, a folder with no file, a non-item page and an empty address all give an empty name.
TEST(TabRulesTest, EncyclopediaItemNameFromGameAddresses) {
    const Deployment& d = Hosts();
    struct Case {
        std::string address, name;
    } cases[] = {
        {"http://" + d.capitalCityHost + "/encicl/object/sword5.html", "sword5"},
        {"http://" + d.itemLibraryHost + "/item-helm2", "helm2"},
        {"http://" + d.capitalCityHost + "/main.pl", ""},
        {"http://example.org/encicl/object/sword5.html", ""},  // not the game's domain
        {"http://" + d.capitalCityHost + "/encicl/object/", ""},
        {"", ""},
    };
    // Streaming the address into the failure message shows which case failed.
    for (const Case& c : cases) EXPECT_EQ(CTabRules::EncyclopediaItemName(c.address), c.name) << c.address;
}

TEST(TabRulesTest, InfScriptOnlyWhenAsked) {
    // A zero first argument gives no script, even with a name.
    EXPECT_EQ(CTabRules::InfScript(0, "Name"), "");
    EXPECT_EQ(CTabRules::InfScript(1, ""), "");
    // The name holds a space, a quote and a less-than sign, so the checks below show it is escaped
    // inside the script.
    const std::string script = CTabRules::InfScript(1, "a b\"<");
    EXPECT_NE(script.find(Hosts().runeSite + "/extjs/user.js?user="), std::string::npos);
    // The name cannot leave the attribute.
    EXPECT_EQ(script.find("\"<"), std::string::npos);
}

TEST(TabRulesTest, AddressMarks) {
    const Deployment& d = Hosts();
    EXPECT_TRUE(CTabRules::IsInfoAddress("http://" + d.capitalCityHost + "/inf.pl?login=x"));
    EXPECT_FALSE(CTabRules::IsInfoAddress("http://" + d.capitalCityHost + "/main.pl"));
    EXPECT_TRUE(CTabRules::IsDresserAddress("res://zozi.dll/voderurov.chm/dress.htm"));
    const auto scripts = CTabRules::DresserScripts();
    // Exactly two dresser scripts; the second carries the item-image and character-info address
    // templates built from the deployment's hosts.
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_NE(scripts[1].find("itemImgPath = 'http://" + d.imageHost + "/i/items/'"), std::string::npos);
    EXPECT_NE(scripts[1].find("charInfoUrlFormat = 'http://" + d.capitalCityHost + "/inf.pl?login='"), std::string::npos);
    // The login's space becomes %20, so a name with spaces stays one query value.
    EXPECT_EQ(CTabRules::CharacterAddress("sun.example", "a b"), "http://sun.example/inf.pl?login=a%20b");
}

TEST(TabRulesTest, DisplayAddressReadsEscapedLetters) {
    // Cut-short or non-hex escapes stay as written, while good escapes after them in the same
    // address are still turned into letters, as "%ZZ%CE%E" shows.
    const std::pair<std::string, std::string> cases[] = {
        {"http://sun.example/inf.pl?login=%CE%EA%ED%EE", "http://sun.example/inf.pl?login=Окно"},  // Windows-1251
        {"http://example.org/%D0%9E%D0%BA", "http://example.org/Ок"},                            // UTF-8
        {"/inf.pl?login=%ce%ea", "/inf.pl?login=Ок"},                                            // lower-case hex
        {"/a%20b%26c%3D%25", "/a%20b%26c%3D%25"},  // ASCII escapes keep the address's parts
        {"login=%CE%EA%20%ED%EE", "login=Ок%20но"},
        {"bad=%C", "bad=%C"},
        {"bad=%ZZ%CE%E", "bad=%ZZО%E"},
        {"end=%", "end=%"},
        {"", ""},
    };
    for (const auto& [address, shown] : cases) EXPECT_EQ(CTabRules::DisplayAddress(address), shown) << address;
}

}  // namespace
}  // namespace qv
