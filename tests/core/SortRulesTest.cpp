/*
 * Tests CSortRules, which splits the item elements of an OnlineList into available and applied
 * rules by their enabled attribute. It moves rules between the two lists and writes enabled,
 * position and order back into the same nodes. In the fixture the uncaptioned item is ignored,
 * True and 1 make a rule applied, and False and false leave it available.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/CSortRules.h"

namespace qv {
namespace {

// Keeps list order, so comparisons cover both membership and order.
std::vector<std::string> Captions(const std::vector<pugi::xml_node>& rules) {
    std::vector<std::string> out;
    for (pugi::xml_node r : rules) out.push_back(CSortRules::Caption(r));
    return out;
}

class SortRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.load_string(
            "<OnlineList>"
            "<item caption='A' enabled='False' order='0'/>"
            "<item caption='B' enabled='True' position='1' order='1'/>"
            "<item enabled='True'/>"
            "<item caption='C' enabled='false' order='0'/>"
            "<item caption='D' enabled='1' position='0' order='0'/>"
            "</OnlineList>"));
        list = doc.child("OnlineList");
        rules.Load(list);
    }
    pugi::xml_document doc;
    pugi::xml_node list;
    CSortRules rules;
};

TEST_F(SortRulesTest, LoadSplitsByEnabledSortsAppliedByPositionAndSkipsUncaptioned) {
    // Available keeps document order, A before C. Applied is sorted by position, so D at 0 comes
    // before B at 1 even though B is first in the document.
    EXPECT_EQ(Captions(rules.Available()), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Captions(rules.Applied()), (std::vector<std::string>{"D", "B"}));
    EXPECT_STREQ(CSortRules::OrderText(CSortRules::Order(rules.Applied()[1])), "По возрастанию");
    EXPECT_STREQ(CSortRules::OrderText(0), "По убыванию");
}

TEST_F(SortRulesTest, ApplyOneGoesToTheEndEnabledWithItsPlace) {
    // Index 1 of Available is C. It is appended to Applied, and its enabled and position change to
    // True and 2, its new place. Indices past the end or below zero are refused.
    ASSERT_TRUE(rules.Apply(1));
    EXPECT_EQ(Captions(rules.Applied()), (std::vector<std::string>{"D", "B", "C"}));
    pugi::xml_node c = rules.Applied()[2];
    EXPECT_STREQ(c.attribute("enabled").value(), "True");
    EXPECT_EQ(c.attribute("position").as_int(), 2);
    EXPECT_FALSE(rules.Apply(5));
    EXPECT_FALSE(rules.Apply(-1));
}

TEST_F(SortRulesTest, ApplyAllWithOneAppliedThenPositionsAreTheirPlaces) {
    CSortRules one;
    pugi::xml_document d;
    d.load_string("<L><item caption='X' enabled='True' position='0'/><item caption='Y' enabled='False'/>"
                  "<item caption='Z' enabled='False'/></L>");
    one.Load(d.child("L"));
    // ApplyAll moves Y and Z in their available order and empties Available.
    one.ApplyAll();
    EXPECT_TRUE(one.Available().empty());
    EXPECT_EQ(Captions(one.Applied()), (std::vector<std::string>{"X", "Y", "Z"}));
    // Y and Z took their places in the list they came from (0 and 1), so X and Y share 0 ...
    EXPECT_EQ(one.Applied()[1].attribute("position").as_int(), 0);
    // ... until the dialog hides and the places are written.
    one.WritePositions();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(one.Applied()[static_cast<size_t>(i)].attribute("position").as_int(), i);
    // Loading again keeps that order.
    one.Load(d.child("L"));
    EXPECT_EQ(Captions(one.Applied()), (std::vector<std::string>{"X", "Y", "Z"}));
}

TEST_F(SortRulesTest, RemoveAndRemoveAllClearEnabled) {
    // Remove(0) takes D, the first applied rule, to the end of Available with enabled False.
    // RemoveAll then moves B too, giving four, since the uncaptioned item is never counted.
    ASSERT_TRUE(rules.Remove(0));
    EXPECT_EQ(Captions(rules.Available()), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_STREQ(rules.Available()[2].attribute("enabled").value(), "False");
    rules.RemoveAll();
    EXPECT_TRUE(rules.Applied().empty());
    EXPECT_EQ(rules.Available().size(), 4u);
    EXPECT_FALSE(rules.Remove(0));
}

TEST_F(SortRulesTest, ToggleOrderFlipsBetweenZeroAndOne) {
    pugi::xml_node b = rules.Applied()[1];
    b.attribute("order").set_value(7);
    // Order 7 counts as set, so toggling gives 0 and then 1. Index 2 is past the two applied
    // rules.
    ASSERT_TRUE(rules.ToggleOrder(1));
    EXPECT_EQ(CSortRules::Order(b), 0);
    ASSERT_TRUE(rules.ToggleOrder(1));
    EXPECT_EQ(CSortRules::Order(b), 1);
    EXPECT_FALSE(rules.ToggleOrder(2));
}

}  // namespace
}  // namespace qv
