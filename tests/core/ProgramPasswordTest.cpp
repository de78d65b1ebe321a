/*
 * Tests the program password kept in a settings XML node. Set stores the name and an Argon2-format
 * hash, never the password text, and Check needs the exact name and password. Each Set salts anew
 * and replaces the single previous record. The lock is armed only when two registry switches both
 * equal 1.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/CProgramPassword.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"

namespace qv {
namespace {

TEST(ProgramPassword, StoresAHashThatVerifiesAndIsNotThePassword) {
    pugi::xml_document doc;
    pugi::xml_node settings = doc.append_child("settings");
    CProgramPassword pw(settings);
    EXPECT_FALSE(pw.IsSet());
    // Before any Set, nothing checks, not even an empty name and password.
    EXPECT_FALSE(pw.Check("", ""));
    ASSERT_TRUE(pw.Set("Хозяин", "секрет-42"));
    EXPECT_TRUE(pw.IsSet());
    EXPECT_EQ(pw.StoredName(), "Хозяин");
    const std::string hash = pw.StoredHash();
    // rfind at position 0 is a prefix test.
    EXPECT_EQ(hash.rfind("$argon2", 0), 0u) << hash;
    EXPECT_EQ(hash.find("секрет-42"), std::string::npos);
    // Nothing else in the document holds the password.
    std::ostringstream os;
    doc.save(os);
    EXPECT_EQ(os.str().find("секрет-42"), std::string::npos);

    EXPECT_TRUE(pw.Check("Хозяин", "секрет-42"));
    EXPECT_FALSE(pw.Check("Хозяин", "секрет-43"));
    // The name comparison is case-sensitive: a lowercase first letter fails.
    EXPECT_FALSE(pw.Check("хозяин", "секрет-42"));
    EXPECT_FALSE(pw.Check("Хозяин", ""));
}

TEST(ProgramPassword, SaltedSoTheSamePasswordHashesDifferentlyAndANewOneReplacesTheOld) {
    pugi::xml_document doc;
    pugi::xml_node settings = doc.append_child("settings");
    CProgramPassword pw(settings);
    ASSERT_TRUE(pw.Set("a", "p"));
    const std::string first = pw.StoredHash();
    ASSERT_TRUE(pw.Set("a", "p"));
    // The same name and password twice give different hashes.
    EXPECT_NE(first, pw.StoredHash());
    // An empty password is accepted and checks.
    ASSERT_TRUE(pw.Set("b", ""));
    EXPECT_TRUE(pw.Check("b", ""));
    EXPECT_FALSE(pw.Check("a", "p"));
    // After three Sets, exactly one ProgramPassword child remains.
    EXPECT_EQ(std::distance(settings.children("ProgramPassword").begin(), settings.children("ProgramPassword").end()), 1);
}

TEST(ProgramPassword, ArmedOnlyWithBothSwitches) {
    test::TempDir dir;
    TMyRegistry s(dir.path(), false);
    // Each row is Secure1, Secure2, expected; the {2, 1} row shows a switch must equal 1, not just
    // be nonzero.
    const int cases[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {2, 1, 0}};
    for (const auto& c : cases) {
        s.Secure1 = c[0];
        s.Secure2 = c[1];
        EXPECT_EQ(CProgramPassword::Armed(s), c[2] == 1) << c[0] << "," << c[1];
    }
}

}  // namespace
}  // namespace qv
