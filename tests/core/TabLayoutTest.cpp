/*
 * Tests CTabLayout: Measure sizes a slot from its caption width, and Layout places tabs from first
 * onward within a bar width, setting overflow, newTabX and each tab's shown flag. HitTest maps a
 * point back to a tab, its close button or a strip button, while Pick, Neighbour, Close and
 * CloseAll move active and first. The file also covers CHistoryList's most-recent-first list and
 * its NavList section, and CBandLayout's Rebar and ToolBar sections under settings.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/CBandLayout.h"
#include "core/CHistoryList.h"
#include "core/CTabLayout.h"

namespace qv {
namespace {

CTabLayout::Slot Tab(int width, bool closable = true) {
    CTabLayout::Slot s;
    s.closable = closable;
    s.width = width;
    return s;
}

// Tab 0 (73 wide, never closable) and count further tabs of the given width.
CTabLayout Strip(int count, int width) {
    CTabLayout l;
    l.tabs.push_back(Tab(73, false));
    for (int i = 0; i < count; ++i) l.tabs.push_back(Tab(width));
    l.active = 0;
    return l;
}

TEST(TabLayoutTest, MeasureAddsRoomAndCutsLongCaptions) {
    struct Case {
        double measured;
        bool closable;
        int textWidth, width;
    } cases[] = {
        {50, true, 54, 100},    // text + 4; + 10 + 17 (close) + 19
        {50, false, 54, 83},    // a locked-at-birth tab has no close button
        {49.6, false, 54, 83},  // rounded
        {300, true, 200, 246},  // a 300-pixel caption is cut to 200
        {0, true, 4, 50},
    };
    // Width is textWidth + 10 + 19, plus 17 for a close button. textWidth is the rounded measure +
    // 4, capped at 200, so 300 + 4 = 304 becomes 200.
    for (const Case& c : cases) {
        CTabLayout::Slot s;
        s.closable = c.closable;
        CTabLayout::Measure(s, c.measured);
        EXPECT_EQ(s.textWidth, c.textWidth) << c.measured;
        EXPECT_EQ(s.width, c.width) << c.measured;
    }
}

TEST(TabLayoutTest, LayoutHidesWhatDoesNotFitAndMakesRoomForButtons) {
    CTabLayout l = Strip(5, 100);
    // Layout is called twice for the same width: the first pass finds the overflow, and the second
    // reserves room for the buttons it brings. overflow names the last tab that fits while others
    // are cut off, and newTabX is where that tab ends.
    l.Layout(400);
    // Edge 376: tabs 1..3 fit, tab 4 is cut off.
    EXPECT_EQ(l.overflow, 3);
    EXPECT_EQ(l.newTabX, 373);
    // With the scroll-right and list buttons the edge is 328: one tab fewer.
    l.Layout(400);
    EXPECT_EQ(l.overflow, 2);
    EXPECT_EQ(l.newTabX, 273);
    // At edge 328 only tabs 1 and 2 end inside, at 173 and 273.
    const bool shown[] = {true, true, true, false, false, false};
    for (size_t i = 0; i < l.tabs.size(); ++i) EXPECT_EQ(l.tabs[i].shown, shown[i]) << i;
    EXPECT_EQ(l.tabs[1].left, 73);
    EXPECT_EQ(l.tabs[2].left, 173);
    EXPECT_TRUE(l.ShowsScrollRight());
    EXPECT_TRUE(l.ShowsTabList());
    EXPECT_FALSE(l.ShowsScrollLeft());
    // A wide bar shows all and no buttons but the new-tab one.
    l.Layout(2000);
    // Two calls again, so the buttons from the narrow layout are dropped. The new-tab button then
    // sits at 73 + 5 * 100 = 573.
    l.Layout(2000);
    EXPECT_EQ(l.overflow, 0);
    EXPECT_FALSE(l.ShowsTabList());
    EXPECT_EQ(l.newTabX, 573);
}

TEST(TabLayoutTest, HitTest) {
    CTabLayout l = Strip(5, 100);
    l.active = 1;
    l.Layout(400);
    // Tab 1 spans 73..173 and is active, tab 2 spans 173..273, and the new-tab button starts at
    // 273.
    l.Layout(400);  // overflow 2, new tab at 273
    struct Case {
        int x, y, result;
        bool onClose;
    } cases[] = {
        {10, 10, 0, false},                         // tab 0
        {73, 10, CTabLayout::kNothing, false},      // bounds are exclusive
        {100, 10, 1, false},
        {160, 10, 1, true},                         // active tab's close button: y 3..18
        {160, 20, 1, false},
        {260, 20, 2, true},                         // another tab's close button: y 7..22
        {260, 5, 2, false},
        {280, 10, CTabLayout::kNewTab, false},
        {360, 10, CTabLayout::kScrollRight, false},
        {390, 10, CTabLayout::kTabList, false},
        {399, 10, CTabLayout::kNothing, false},
    };
    for (const Case& c : cases) {
        const CTabLayout::HitResult r = l.HitTest(c.x, c.y, 400);
        EXPECT_EQ(r.result, c.result) << c.x << "," << c.y;
        EXPECT_EQ(r.onClose, c.onClose) << c.x << "," << c.y;
    }
    // A locked tab has no close button.
    l.tabs[2].closable = false;
    EXPECT_FALSE(l.HitTest(260, 20, 400).onClose);
    // Scrolled: the scroll-left button sits after tab 0.
    l.first = 1;
    l.Layout(400);
    EXPECT_EQ(l.HitTest(80, 10, 400).result, CTabLayout::kScrollLeft);
}

TEST(TabLayoutTest, PickingTheLastOfThirtyTabsScrollsItIntoView) {
    for (int width : {100, 120, 199}) {
        CTabLayout l = Strip(29, width);
        l.Layout(400);
        l.Layout(400);
        ASSERT_FALSE(l.tabs[29].shown);
        // Pick makes the tab active and moves first until a hidden tab shows, which brings in the
        // scroll-left button. The hit at left + 5 confirms that the drawn place and the hit area
        // agree for every width.
        l.Pick(29, 400);
        EXPECT_TRUE(l.tabs[29].shown) << width;
        EXPECT_EQ(l.active, 29);
        EXPECT_TRUE(l.ShowsScrollLeft());
        EXPECT_EQ(l.HitTest(l.tabs[29].left + 5, 10, 400).result, 29) << width;
        // Back to the first tab from the list: it shows again.
        l.Pick(1, 400);
        EXPECT_EQ(l.first, 0);
        EXPECT_TRUE(l.tabs[1].shown);
    }
}

TEST(TabLayoutTest, PickingAShownTabWhileScrolledKeepsTheOffset) {
    CTabLayout l = Strip(29, 100);
    l.Layout(400);
    l.Layout(400);
    l.Pick(29, 400);
    const int first = l.first;
    ASSERT_GT(first, 0);
    ASSERT_EQ(l.overflow, 0);
    // With overflow 0 after the scroll, picking the already shown tab again leaves first as it
    // was.
    l.Pick(29, 400);
    EXPECT_EQ(l.first, first);
    EXPECT_TRUE(l.tabs[29].shown);
}

TEST(TabLayoutTest, NeighbourGoesRoundTheStrip) {
    CTabLayout l = Strip(3, 100);  // tabs 0 ... 3
    struct Case {
        int active, step, expected;
    } cases[] = {
        {0, 1, 1}, {2, 1, 3}, {3, 1, 0},    // Ctrl+Tab wraps after the last tab
        {0, -1, 3}, {2, -1, 1},             // Ctrl+Shift+Tab wraps before tab 0
        {-1, 1, 1},                         // no active tab yet: counted from tab 0
    };
    for (const Case& c : cases) {
        l.active = c.active;
        EXPECT_EQ(l.Neighbour(c.step), c.expected) << c.active << " " << c.step;
    }
    // An empty strip has no neighbour and gives -1.
    EXPECT_EQ(CTabLayout().Neighbour(1), -1);
}

TEST(TabLayoutTest, Close) {
    struct Case {
        const char* what;
        int active, first, overflow, close;
        bool closed;
        int activeAfter, firstAfter;
    } cases[] = {
        {"tab 0 never closes", 0, 0, 0, 0, false, 0, 0},
        {"a locked tab stays", 1, 0, 0, 3, false, 1, 0},
        {"out of range", 1, 0, 0, 9, false, 1, 0},
        {"the active last tab: the one before", 5, 0, 0, 5, true, 4, 0},
        {"a tab before the active one: the same page stays active", 4, 0, 0, 1, true, 3, 0},
        {"a tab after the active one", 2, 0, 0, 4, true, 2, 0},
        {"scrolled, nothing cut off: one back", 2, 2, 0, 4, true, 2, 1},
        {"scrolled and cut off: offset kept", 2, 2, 4, 4, true, 2, 2},
    };
    // Strip(5, 100) holds tabs 0..5, with tab 3 locked. Closing below the active tab moves active
    // down one, so it still names the same page, and closing the active last tab picks the one
    // before. While scrolled, first steps back one when overflow is 0 and is kept otherwise.
    for (const Case& c : cases) {
        CTabLayout l = Strip(5, 100);
        l.tabs[3].closable = false;
        l.active = c.active;
        l.first = c.first;
        l.overflow = c.overflow;
        EXPECT_EQ(l.Close(c.close), c.closed) << c.what;
        // A refused close leaves all six tabs.
        EXPECT_EQ(l.tabs.size(), c.closed ? 5u : 6u) << c.what;
        EXPECT_EQ(l.active, c.activeAfter) << c.what;
        EXPECT_EQ(l.first, c.firstAfter) << c.what;
    }
}

TEST(TabLayoutTest, CloseAllLeavesTabZeroAndLockedTabs) {
    CTabLayout l = Strip(5, 100);
    l.tabs[2].closable = false;
    l.tabs[4].infoTab = true;
    l.tabs[5].infoTab = true;
    l.active = 5;
    std::vector<int> closed;
    // CloseAll(true) closes only the info tabs, reporting the highest index first, and active 5
    // drops to 3. CloseAll(false) then closes every other closable tab but 0, again from the end,
    // and skips the locked tab at index 2.
    EXPECT_EQ(l.CloseAll(true, [&](int i) { closed.push_back(i); }), 2);
    EXPECT_EQ(closed, (std::vector<int>{5, 4}));
    EXPECT_EQ(l.active, 3);
    closed.clear();
    EXPECT_EQ(l.CloseAll(false, [&](int i) { closed.push_back(i); }), 2);
    EXPECT_EQ(closed, (std::vector<int>{3, 1}));
    ASSERT_EQ(l.tabs.size(), 2u);
    EXPECT_FALSE(l.tabs[1].closable);  // the locked one
    EXPECT_TRUE(l.Valid(l.active));
}

TEST(HistoryListTest, PutOnTop) {
    struct Case {
        std::vector<std::string> before;
        std::string text;
        std::vector<std::string> after;
    } cases[] = {
        {{}, "a", {"a"}},
        {{"a", "b", "c"}, "d", {"d", "a", "b", "c"}},
        {{"a", "b", "c"}, "c", {"c", "b", "a"}},  // swapped with the first, not moved
        {{"a", "b", "c"}, "a", {"a", "b", "c"}},
    };
    for (Case& c : cases) {
        // A new text goes to the front. A text already listed trades places with the first entry,
        // so the entries in between keep their spots.
        CHistoryList::PutOnTop(c.before, c.text);
        EXPECT_EQ(c.before, c.after) << c.text;
    }
    std::vector<std::string> full;
    for (int i = 0; i < 50; ++i) full.push_back("u" + std::to_string(i));
    // The list is capped at 50, so adding to a full one drops the last entry.
    CHistoryList::PutOnTop(full, "new");
    ASSERT_EQ(full.size(), 50u);
    EXPECT_EQ(full.front(), "new");
    EXPECT_EQ(full.back(), "u48");  // the 51st entry pushed out the one at position 50
}

TEST(HistoryListTest, SaveReplacesTheSectionAndLoadReadsItBack) {
    pugi::xml_document doc;
    pugi::xml_node nav = doc.append_child("NavList");
    nav.append_child("item").append_attribute("path") = "old";
    nav.append_child("other");
    // Save removes every child of the section, the non-item other included, and writes one item
    // per entry. Load returns the paths in the same order.
    CHistoryList::Save(nav, {"http://a/", "b"});
    EXPECT_EQ(CHistoryList::Load(nav), (std::vector<std::string>{"http://a/", "b"}));
    EXPECT_FALSE(nav.child("other"));
}

TEST(BandLayoutTest, RebarRoundTripAndOddItems) {
    pugi::xml_document doc;
    pugi::xml_node settings = doc.append_child("settings");
    CBandLayout::WriteRebar(settings, {{0, 0, false, 300}, {1, 1, true, 640}, {2, 2, true, 200}});
    // Written twice: the element is rewritten, not appended to.
    CBandLayout::WriteRebar(settings, {{0, 0, false, 300}, {1, 1, true, 640}, {2, 2, true, 200}});
    const auto bands = CBandLayout::ReadRebar(settings);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[1].id, 1);
    EXPECT_TRUE(bands[1].lineBreak);
    EXPECT_EQ(bands[1].width, 640);
    // lineBreak is stored under break as True or False, and the width under the attribute widht.
    EXPECT_STREQ(settings.child("Rebar").child("item").attribute("break").value(), "False");
    EXPECT_TRUE(settings.child("Rebar").child("item").attribute("widht"));
    // An item without an id is skipped; an unknown id is read (the frame finds no band for it).
    settings.child("Rebar").append_child("item").append_attribute("index") = 4;
    pugi::xml_node unknown = settings.child("Rebar").append_child("item");
    unknown.append_attribute("id") = 7;
    EXPECT_EQ(CBandLayout::ReadRebar(settings).size(), 4u);
    EXPECT_EQ(CBandLayout::ReadRebar(settings).back().id, 7);
}

TEST(BandLayoutTest, ToolBarSkipsPositionsPastTheActionList) {
    pugi::xml_document doc;
    pugi::xml_node settings = doc.append_child("settings");
    // ReadToolBar creates ToolBar when it is missing and returns no positions for it.
    EXPECT_TRUE(CBandLayout::ReadToolBar(settings, 10).empty());
    EXPECT_TRUE(settings.child("ToolBar"));  // created when missing
    // Positions must be below the action count given, 10: 9999 and 10 are dropped, while 3, 0 and
    // 9 are kept in their order.
    CBandLayout::WriteToolBar(settings, {3, 9999, 0, 9, 10});
    EXPECT_EQ(CBandLayout::ReadToolBar(settings, 10), (std::vector<int>{3, 0, 9}));
}

}  // namespace
}  // namespace qv
