/*
 * Tests the nick list over a qusers element: plain item children are the fighters and those with
 * black='1' the black list. Each kind loads, edits and saves only its own items. The static
 * helpers checked here read or change the element directly, decode a private nick and build a
 * player's info address.
 */
#include "model/CNickList.h"

#include "core/Cp1251.h"

#include <gtest/gtest.h>

using qv::CNickList;

namespace {

// The empty items, plain or black, belong to neither list.
const char* kUsers =
    "<qusers>"
    "<item>Bob</item><item black='1'>Spammer</item><item></item>"
    "<item>Вася</item><item black='1'>Флудер</item><item black='1'></item>"
    "</qusers>";

}  // namespace

TEST(NickList, LoadsEachKindFromQusers) {
    pugi::xml_document doc;
    doc.load_string(kUsers);
    CNickList fighters(CNickList::Kind::Fighters), black(CNickList::Kind::BlackList);
    fighters.Load(doc.child("qusers"));
    black.Load(doc.child("qusers"));
    EXPECT_EQ(fighters.Nicks(), (std::vector<std::string>{"Bob", "Вася"}));
    EXPECT_EQ(black.Nicks(), (std::vector<std::string>{"Spammer", "Флудер"}));
    // The test source is UTF-8, while the check gets the nick converted with Cp1251::FromUtf8 and
    // still finds the stored item.
    EXPECT_TRUE(CNickList::IsBlackListed(doc.child("qusers"), qv::Cp1251::FromUtf8("Флудер")));
    EXPECT_FALSE(CNickList::IsBlackListed(doc.child("qusers"), "Bob"));
    EXPECT_FALSE(CNickList::IsBlackListed(doc.child("qusers"), ""));
    // Two, not three: the empty black item is not counted.
    EXPECT_EQ(CNickList::BlackListed(doc.child("qusers")).size(), 2u);
}

TEST(NickList, AddRulesDifferByKind) {
    CNickList fighters(CNickList::Kind::Fighters);
    // A fighter nick is trimmed before the duplicate check, and text that trims to nothing is
    // refused.
    EXPECT_TRUE(fighters.Add("  Bob "));
    EXPECT_FALSE(fighters.Add("Bob"));    // already there
    EXPECT_FALSE(fighters.Add(" Bob"));   // trimmed first
    EXPECT_FALSE(fighters.Add(""));
    EXPECT_FALSE(fighters.Add("   "));
    EXPECT_EQ(fighters.Nicks(), (std::vector<std::string>{"Bob"}));

    CNickList black(CNickList::Kind::BlackList);
    EXPECT_TRUE(black.Add(" Bob "));
    // The black list refuses only the empty string; each other Add appends as given.
    EXPECT_TRUE(black.Add(" Bob "));  // no duplicate check, no trimming
    EXPECT_FALSE(black.Add(""));
    EXPECT_EQ(black.Nicks(), (std::vector<std::string>{" Bob ", " Bob "}));
}

TEST(NickList, MoveDeleteReplaceStayInRange) {
    CNickList l(CNickList::Kind::Fighters);
    for (const char* n : {"a", "b", "c"}) l.Add(n);
    // Moves return the entry's new index. Moving the first up or the last down leaves it in place,
    // and an index out of range comes back unchanged with no move.
    EXPECT_EQ(l.MoveUp(0), 0);
    EXPECT_EQ(l.MoveUp(2), 1);
    EXPECT_EQ(l.Nicks(), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(l.MoveDown(2), 2);
    EXPECT_EQ(l.MoveDown(0), 1);
    EXPECT_EQ(l.Nicks(), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(l.MoveUp(7), 7);
    EXPECT_FALSE(l.Delete(3));
    EXPECT_FALSE(l.Replace(-1, "x"));
    EXPECT_TRUE(l.Replace(1, "z"));
    EXPECT_TRUE(l.Delete(0));
    EXPECT_EQ(l.Nicks(), (std::vector<std::string>{"z", "b"}));
    l.Clear();
    EXPECT_EQ(l.Count(), 0u);
}

TEST(NickList, SaveReplacesOnlyItsOwnKind) {
    pugi::xml_document doc;
    doc.load_string(kUsers);
    pugi::xml_node q = doc.child("qusers");
    CNickList fighters(CNickList::Kind::Fighters);
    fighters.Load(q);
    fighters.Add("Ann");
    // Ann, appended at index 2, moves above Вася, so the saved order is Bob, Ann, Вася.
    fighters.MoveUp(2);
    // Saving the fighters leaves the black items in the element for the black list to load
    // afterwards.
    fighters.Save(q);
    CNickList black(CNickList::Kind::BlackList);
    black.Load(q);
    black.Delete(0);
    black.Add("Troll");
    black.Save(q);

    CNickList f2(CNickList::Kind::Fighters), b2(CNickList::Kind::BlackList);
    f2.Load(q);
    b2.Load(q);
    EXPECT_EQ(f2.Nicks(), (std::vector<std::string>{"Bob", "Ann", "Вася"}));
    // Spammer is deleted and Troll appended behind Флудер.
    EXPECT_EQ(b2.Nicks(), (std::vector<std::string>{"Флудер", "Troll"}));
    int blackItems = 0;
    for (pugi::xml_node i : q.children("item"))
        if (i.attribute("black")) {
            EXPECT_STREQ(i.attribute("black").value(), "1");
            ++blackItems;
        }
    EXPECT_EQ(blackItems, 2);  // the empty black item went with the rewrite
}

TEST(NickList, PrivateNickAndInfoAddress) {
    // A single pass of percent-decoding: %2520 becomes %20 and is not decoded again.
    EXPECT_EQ(CNickList::PrivateNick("a%20b%2Bc%23d%3Fe%25f%2520"), "a b+c#d?e%f%20");
    // The nick goes into the login parameter percent-encoded byte by byte.
    EXPECT_EQ(CNickList::InfoAddress("Вася"), "http://capitalcity.arenagame.com/inf.pl?login=%C2%E0%F1%FF");
}

TEST(NickList, AddSavedFighterToTheDocument) {
    pugi::xml_document doc;
    doc.load_string(kUsers);
    pugi::xml_node q = doc.child("qusers");
    // The nick is trimmed to Ann and appended after the existing fighters. An existing nick or a
    // blank one is refused, and the black items stay as they were.
    EXPECT_TRUE(CNickList::AddSavedFighter(q, " Ann "));
    EXPECT_FALSE(CNickList::AddSavedFighter(q, "Bob"));
    EXPECT_FALSE(CNickList::AddSavedFighter(q, " "));
    CNickList f(CNickList::Kind::Fighters);
    f.Load(q);
    EXPECT_EQ(f.Nicks(), (std::vector<std::string>{"Bob", "Вася", "Ann"}));
    EXPECT_EQ(CNickList::BlackListed(q).size(), 2u);
}
