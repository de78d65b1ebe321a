/*
 * Tests CAccountStore over a CXMLWraper document. It reads accounts in order with the active
 * index, and Find matches logins exactly. FindOrAdd adds a login at most once, and edits made
 * through Editor survive saving and rereading. Attributes the store does not interpret are
 * preserved. It also checks a document that is empty and one with no root.
 */
#include <gtest/gtest.h>

#include "core/CAccountStore.h"
#include "core/StoreTestUtil.h"

namespace qv {
namespace {

using test::DocumentOf;
using test::SavedAndRead;

// active='1' selects the second account. note, extra, Encoded and pofl are attributes the store
// does not interpret, and they must survive a save. Orvane is the element OrderSiteAccount reads.
constexpr const char* kUsers =
    "<base><users active='1' Encoded='False' extra='kept'>"
    "<user login='Сова' password='a' pofl='o' note='kept'/><user login='Ветерок' password='b'/>"
    "</users><Orvane Password='' user='me'/></base>";

std::vector<std::string> Logins(const CAccountStore& store) {
    std::vector<std::string> out;
    for (pugi::xml_node u : store.Accounts()) out.emplace_back(u.attribute("login").value());
    return out;
}

TEST(AccountStoreTest, ReadsTheAccountsInOrderWithTheActiveOne) {
    auto doc = DocumentOf(kUsers);
    const CAccountStore store(*doc);
    EXPECT_EQ(Logins(store), (std::vector<std::string>{"Сова", "Ветерок"}));
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(store.Active(), 1);
    EXPECT_STREQ(store.At(1).attribute("password").value(), "b");
    EXPECT_FALSE(store.At(2));
    EXPECT_FALSE(store.At(-1));
    EXPECT_STREQ(store.Find("Сова").attribute("pofl").value(), "o");
    // The only difference is the case of the first letter, so this shows the comparison is
    // case-sensitive.
    EXPECT_FALSE(store.Find("сова")) << "logins are compared exactly";
}

TEST(AccountStoreTest, AddChangeRemoveSurviveSaving) {
    auto doc = DocumentOf(kUsers);
    CAccountStore store(*doc);
    // A new account starts with an empty password attribute.
    const pugi::xml_node added = store.FindOrAdd("Гром");
    EXPECT_STREQ(added.attribute("password").value(), "");
    EXPECT_EQ(store.FindOrAdd("Гром"), added) << "a known login is not added twice";
    // The editor works on the store's own nodes, so its changes show up in doc and in what is
    // saved.
    CAccountList editor = store.Editor();
    editor.Select(0);
    // Index 0 gets the new password. Index 1 is then removed, leaving the first account and the
    // added one, with the active index stepped back to 0.
    editor.SaveActive("Сова", "new");
    editor.Select(1);
    editor.RemoveActive();

    auto back = SavedAndRead(*doc);
    const CAccountStore read(*back);
    EXPECT_EQ(Logins(read), (std::vector<std::string>{"Сова", "Гром"}));
    EXPECT_EQ(read.Active(), 0);
    EXPECT_STREQ(read.Find("Сова").attribute("password").value(), "new");
    // What the store does not know of stays as it was.
    EXPECT_STREQ(read.Find("Сова").attribute("note").value(), "kept");
    EXPECT_STREQ(read.Find("Сова").attribute("pofl").value(), "o");
    EXPECT_STREQ(back->root.child("users").attribute("extra").value(), "kept");
    EXPECT_STREQ(back->root.child("users").attribute("Encoded").value(), "False");
    EXPECT_STREQ(CAccountStore(*back).OrderSiteAccount().attribute("user").value(), "me");
}

TEST(AccountStoreTest, ReadingAnEmptyFileAddsNothingWritingCreatesTheSections) {
    auto doc = DocumentOf("<base/>");
    CAccountStore store(*doc);
    EXPECT_TRUE(store.Accounts().empty());
    EXPECT_EQ(store.Active(), -1);
    EXPECT_FALSE(store.Find("a"));
    // Reading alone must not create a users section in the document.
    EXPECT_FALSE(doc->root.first_child()) << "reading added a section";

    store.FindOrAdd("a");
    // After the first account is added, the Orvane section exists as well.
    EXPECT_TRUE(store.OrderSiteAccount());
    auto back = SavedAndRead(*doc);
    EXPECT_EQ(Logins(CAccountStore(*back)), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(back->root.child("Orvane"));
}

// With no root, there is nowhere to put a section, so FindOrAdd gives a null node and Section
// stays null.
TEST(AccountStoreTest, ADocumentWithoutARootGivesNothingAndTakesNothing) {
    CXMLWraper empty;
    CAccountStore store(empty);
    EXPECT_EQ(store.Count(), 0);
    EXPECT_FALSE(store.FindOrAdd("a"));
    EXPECT_FALSE(store.Section());
}

}  // namespace
}  // namespace qv
