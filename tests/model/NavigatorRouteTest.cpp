/*
 * Checks route building over a small XML map of cities and nested places, finding a place from the
 * room text, and following a built route step by step. Each step is an address of the form
 * page?rnd=N&path=P, with N taken from a counter, so the expected strings are exact.
 */
#include <gtest/gtest.h>

#include "model/CNavigatorRoute.h"

namespace qv {
namespace {

// Two cities; in the first a hall with a square (a shop and a bank off it) and a club.
const char kMap[] = R"(<base>
  <item city="capitalcity">
    <item name="Зал воинов" page="main.pl">
      <item name="Центральная площадь" path="1.100" back="2.100">
        <item name="Магазин" page="shop.pl" path="1.120" back="2.120"/>
        <item name="Банк" path="1.130" back="2.130"/>
      </item>
      <item name="Бойцовский клуб" path="1.200" back="2.200"/>
    </item>
  </item>
  <item city="sandcity"><item name="Песчаный зал"/></item>
</base>)";

class NavigatorRouteTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no lookup ever runs on an
    // empty document.
    void SetUp() override { ASSERT_TRUE(doc_.load_string(kMap)); }
    pugi::xml_node Place(const char* name) { return CNavigatorRoute::FindPlace(doc_.document_element(), name); }
    // Each step gets its own fraction: 1, 2, 3 ...
    std::function<std::string()> Counter() {
        // The count lives in the returned lambda, so each Counter() call starts again at 1. Each
        // Build below takes a fresh one, which is why every route's first step shows rnd=1.
        return [n = 0]() mutable { return std::to_string(++n); };
    }
    pugi::xml_document doc_;
};

TEST_F(NavigatorRouteTest, StepsUpThenDownThroughTheNearestSharedPlace) {
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> steps;
    };
    // Going up a step uses the back value of the place left; going down uses the path of the place
    // entered. The page is that of the deeper of the two places, or of its nearest ancestor that
    // has one. For example, shop to bank leaves through shop.pl with 2.120, then enters the bank
    // with main.pl and 1.130.
    const Case cases[] = {
        {"Зал воинов", "Магазин", {"main.pl?rnd=1&path=1.100", "shop.pl?rnd=2&path=1.120"}},
        {"Магазин", "Банк", {"shop.pl?rnd=1&path=2.120", "main.pl?rnd=2&path=1.130"}},
        {"Магазин", "Бойцовский клуб",
         {"shop.pl?rnd=1&path=2.120", "main.pl?rnd=2&path=2.100", "main.pl?rnd=3&path=1.200"}},
        {"Банк", "Зал воинов", {"main.pl?rnd=1&path=2.130", "main.pl?rnd=2&path=2.100"}},
        {"Магазин", "Магазин", {}},
        {"Магазин", "Песчаный зал", {}},  // another city: no place joins them
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CNavigatorRoute::Build(Place(c.from), Place(c.to), Counter()), c.steps) << c.from << " -> " << c.to;
    }
    // A grouping element is no destination.
    EXPECT_TRUE(CNavigatorRoute::Build(Place("Магазин"), doc_.document_element().first_child(), Counter()).empty());
}

TEST_F(NavigatorRouteTest, TheRoomTextFindsItsPlace) {
    struct Case {
        const char* room;
        const char* place;  // nullptr: none
    };
    // A room text matches a place whose name equals it, or equals it followed by a space and a
    // number in brackets. A bare prefix, or a bracket without the space, finds nothing.
    const Case cases[] = {{"Зал воинов", "Зал воинов"}, {"Зал воинов (7)", "Зал воинов"}, {"Магазин (12)", "Магазин"},
                          {"Зал", nullptr},            {"Зал воинов(7)", nullptr},      {"", nullptr}};
    for (const Case& c : cases) {
        const pugi::xml_node found = CNavigatorRoute::FindPlace(doc_.document_element(), c.room);
        if (c.place)
            EXPECT_STREQ(found.attribute("name").as_string(), c.place) << c.room;
        else
            EXPECT_FALSE(found) << c.room;
    }
}

TEST(NavigatorRoute, FollowingARouteCountsDownAndEnds) {
    CNavigatorRoute route;
    std::string address;
    EXPECT_FALSE(route.Active());
    EXPECT_FALSE(route.Next(address));

    route.Start({"a", "b"});
    EXPECT_TRUE(route.Active());
    EXPECT_EQ(route.Remaining(), 2);
    ASSERT_TRUE(route.Next(address));
    EXPECT_EQ(address, "a");
    ASSERT_TRUE(route.Next(address));
    EXPECT_EQ(address, "b");
    EXPECT_EQ(route.Remaining(), 0);
    EXPECT_TRUE(route.Active());  // the last step's page has not said it arrived yet
    // Only this extra call, finding no step left, ends the route.
    EXPECT_FALSE(route.Next(address));
    EXPECT_FALSE(route.Active());

    route.Start({});
    EXPECT_FALSE(route.Active());
}

}  // namespace
}  // namespace qv
