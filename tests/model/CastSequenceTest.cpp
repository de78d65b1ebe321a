/*
 * Drives CCastSequence on a manual event loop and records every script it emits in UTF-8. The
 * fixture builds a user node whose magic list holds the owned spells and whose magicComplect list
 * holds the cast sets. Start(set, target) casts the set's first owned spell at once, then waits
 * 61000 ms. After the wait it reports each missing spell as skipped, casts the next owned one and,
 * after the last, reports the set finished. A set whose spells are all missing ends immediately,
 * and a new Start replaces a running set.
 */
#include <gtest/gtest.h>

#include "core/Cp1251.h"
#include "core/ManualEventLoop.h"
#include "model/CCastSequence.h"

namespace qv {
namespace {

std::string U(const std::string& s) { return Cp1251::ToUtf8(s); }

// A user with spells in `magic` and one cast set; scripts are recorded in UTF-8.
struct CastFixture : ::testing::Test {
    ManualEventLoop loop;
    pugi::xml_document doc;
    pugi::xml_node user = doc.append_child("user");
    std::vector<std::string> scripts;
    CCastSequence cast{loop, [this] { return user; }, [this](const std::string& s) { scripts.push_back(U(s)); }};

    void Spell(const char* img, const char* name, bool param1) {
        pugi::xml_node m = user.child("magic") ? user.child("magic") : user.append_child("magic");
        pugi::xml_node e = m.append_child("item");
        e.append_attribute("img").set_value(img);
        e.append_attribute("name").set_value(name);
        // Only a spell with param1 passes the target in its cast request, escaped as Windows-1251;
        // ice has none, so its request carries only use and n.
        if (param1) e.append_attribute("param1").set_value("target");
    }
    void Set(const char* caption, std::initializer_list<std::pair<const char*, const char*>> spells) {
        pugi::xml_node sets = user.child("magicComplect") ? user.child("magicComplect") : user.append_child("magicComplect");
        pugi::xml_node s = sets.append_child("item");
        s.append_attribute("caption").set_value(caption);
        for (const auto& [img, name] : spells) {
            pugi::xml_node e = s.append_child("item");
            e.append_attribute("img").set_value(img);
            e.append_attribute("name").set_value(name);
        }
    }
};

TEST_F(CastFixture, MissingMiddleSpellIsSkippedAtOnceAfterTheWait) {
    Spell("fire", "Огонь", true);
    Spell("ice", "Лёд", false);
    Set("Пусто", {});
    Set("Атака", {{"fire", "Огонь"}, {"wind", "Ветер"}, {"ice", "Лёд"}});
    cast.Start(1, Cp1251::FromUtf8("Сова"));
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0], "top.QV.useCast(\"use=fire&param=%D1%EE%E2%E0&n=-1\");");  // Сова escaped as Windows-1251
    EXPECT_EQ(scripts[1], "top.QV.addSys('Кастуем \\\"Огонь\\\" на \\\"Сова\\\"');");
    EXPECT_TRUE(cast.Waiting());

    // The wait is 61000 ms, and one millisecond short of it nothing is sent.
    loop.Advance(60999);
    EXPECT_EQ(scripts.size(), 2u);
    loop.Advance(1);
    ASSERT_EQ(scripts.size(), 6u);
    EXPECT_EQ(scripts[2], "top.QV.addSys('Каст \\\"Ветер\\\" не найден в инвентаре, пропускаем.');");
    EXPECT_EQ(scripts[3], "top.QV.useCast(\"use=ice&n=-1\");");
    EXPECT_EQ(scripts[4], "top.QV.addSys('Кастуем \\\"Лёд\\\" на \\\"Сова\\\"');");
    EXPECT_EQ(scripts[5], "top.QV.addSys('Каст комплекта \\\"Атака\\\" на \\\"Сова\\\"завершён!');");
    EXPECT_FALSE(cast.Waiting());
    // Once the completion message is out, no timer is left.
    loop.Advance(200000);
    EXPECT_EQ(scripts.size(), 6u);
}

TEST_F(CastFixture, NothingHappensWithoutTheSet) {
    // Start does nothing when the index has no set, whether no sets exist or the index is past the
    // end.
    cast.Start(0, "x");
    EXPECT_TRUE(scripts.empty());
    Set("Один", {{"fire", "Огонь"}});
    cast.Start(3, "x");
    EXPECT_TRUE(scripts.empty());
    EXPECT_FALSE(cast.Waiting());
}

TEST_F(CastFixture, AllMissingEndsAtOnceAndANewStartReplacesTheRunningSet) {
    Spell("fire", "Огонь", false);
    Set("Первый", {{"fire", "Огонь"}, {"fire", "Огонь"}});
    Set("Второй", {{"a", "А"}, {"b", "Б"}});
    cast.Start(0, "x");
    EXPECT_TRUE(cast.Waiting());
    scripts.clear();
    cast.Start(1, "y");
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_EQ(scripts[2], "top.QV.addSys('Каст комплекта \\\"Второй\\\" на \\\"y\\\"завершён!');");
    EXPECT_FALSE(cast.Waiting());
    loop.Advance(100000);
    EXPECT_EQ(scripts.size(), 3u);
}

}  // namespace
}  // namespace qv
