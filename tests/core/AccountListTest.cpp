/*
 * Tests CAccountList editing a users node in place. Logins are read in document order, and Select
 * moves the active index and writes it to the active attribute. An index out of range is ignored.
 * Add appends an account, SaveActive rewrites the active one, and RemoveActive deletes it and
 * steps the active index back by one.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/CAccountList.h"

namespace qv {
namespace {

class AccountListTest : public ::testing::Test {
protected:
    void Load(const char* xml) {
        ASSERT_TRUE(doc.load_string(xml));
        users = doc.child("users");
    }
    // doc owns the XML and users is only a handle into it, so doc must outlive any list built on
    // users.
    pugi::xml_document doc;
    pugi::xml_node users;
};

TEST_F(AccountListTest, SelectMakesActiveAndOutOfRangeIsIgnored) {
    Load("<users active='0'><user login='a' password='1'/><user login='b' password='2'/></users>");
    CAccountList list(users);
    EXPECT_EQ(list.Logins(), (std::vector<std::string>{"a", "b"}));
    list.Select(1);
    EXPECT_EQ(list.Active(), 1);
    EXPECT_STREQ(users.attribute("active").value(), "1");
    EXPECT_EQ(list.Password(1), "2");
    // 2 is one past the last of two accounts and -1 is below the first, so both calls leave the
    // active index at 1.
    list.Select(2);
    list.Select(-1);
    EXPECT_EQ(list.Active(), 1);
}

TEST_F(AccountListTest, AddAppendsAndSaveWritesTheActive) {
    Load("<users active='0'><user login='a' password='1'/></users>");
    CAccountList list(users);
    list.Add("Новый", "p w");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Login(1), "Новый");
    EXPECT_EQ(list.Password(1), "p w");
    // The active attribute says 0, so only the first account is rewritten and the added one stays
    // as it was.
    list.SaveActive("a2", "x");
    EXPECT_EQ(list.Login(0), "a2");
    EXPECT_EQ(list.Password(0), "x");
    EXPECT_EQ(list.Login(1), "Новый");
}

TEST_F(AccountListTest, RemoveTakesTheActiveAndStepsBack) {
    Load("<users active='1'><user login='a'/><user login='b'/><user login='c'/></users>");
    CAccountList list(users);
    // The active b at index 1 is removed, leaving the active index at 0. The next remove takes a,
    // and stepping back from 0 gives -1.
    list.RemoveActive();
    EXPECT_EQ(list.Logins(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(list.Active(), 0);
    list.RemoveActive();
    EXPECT_EQ(list.Logins(), (std::vector<std::string>{"c"}));
    EXPECT_EQ(list.Active(), -1);
    // Nothing is active: neither remove nor save touch the remaining account.
    list.RemoveActive();
    list.SaveActive("z", "z");
    EXPECT_EQ(list.Logins(), (std::vector<std::string>{"c"}));
}

TEST_F(AccountListTest, RemovingTheOnlyAccountLeavesNoneActive) {
    Load("<users active='0'><user login='a'/></users>");
    CAccountList list(users);
    // Removing the sole account steps the active index from 0 to -1, so the later calls find
    // nothing active.
    list.RemoveActive();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Active(), -1);
    list.RemoveActive();  // no accounts: nothing happens
    list.SaveActive("x", "y");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Active(), -1);
}

}  // namespace
}  // namespace qv
