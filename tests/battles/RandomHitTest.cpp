/*
 * Checks the hit-box editor and the random attack and block picker. CHitBox keeps each row's edit
 * text and track position in step and places its rows from the box width and a fixed row pitch.
 * CRandomHit joins consecutive zone names into block variants. Pick draws zones against cumulative
 * thresholds that TMyRegistry::WeightsToThresholds builds from per-zone weights, after the
 * registry's generator is seeded.
 */
#include <gtest/gtest.h>

#include <set>

#include "battles/CHitBox.h"
#include "battles/CRandomHit.h"
#include "core/TMyRegistry.h"

namespace qv {
namespace {

// Cases run in order on one box, each changing row 2 by edit or by track; "150" ends up as 100,
// while "-5", "abc" and "" all become 0.
TEST(HitBoxTest, EditAndTrackStayInStep) {
    CHitBox box;
    struct Case {
        const char* edit;  // nullptr: move the track bar instead
        int track;
        const char* shown;
        int position;
    } cases[] = {
        {nullptr, 73, "73", 73}, {"150", 0, "100", 100}, {"abc", 0, "0", 0},
        {"42", 0, "42", 42},     {"-5", 0, "0", 0},      {"", 0, "0", 0},
    };
    for (const Case& c : cases) {
        if (c.edit)
            box.EditChanged(2, c.edit);
        else
            box.TrackChanged(2, c.track);
        EXPECT_EQ(box.RowAt(2).editText, c.shown);
        EXPECT_EQ(box.RowAt(2).trackPosition, c.position);
    }
    // Row 1 was never touched and keeps its starting text.
    EXPECT_EQ(box.RowAt(1).editText, "50");
}

TEST(HitBoxTest, ValuesAndGeometry) {
    CHitBox box;
    box.SetValues({10, 20, 30, 40, 100});
    EXPECT_EQ(box.GetValues(), (std::array<int, 5>{10, 20, 30, 40, 100}));
    EXPECT_EQ(box.RowAt(4).editText, "100");
    EXPECT_EQ(box.Height(), 140);
    // Rows sit 24 pixels apart below a 16-pixel top, so row 3's track starts at 16 + 72 = 88 and
    // its label 3 pixels lower, at 91.
    EXPECT_EQ(box.RowAt(3).trackRect.top, 16 + 24 * 3);
    EXPECT_EQ(box.RowAt(3).labelRect.top, 16 + 24 * 3 + 3);
    EXPECT_EQ(box.RowAt(0).label, "Голова");
    box.SetWidth(92);
    EXPECT_EQ(box.RowAt(0).trackRect.width, 80);
    box.SetWidth(250);
    EXPECT_EQ(box.RowAt(0).trackRect.width, 158);
}

TEST(RandomHitTest, BlockVariantTexts) {
    CRandomHit hit({"A", "B", "C", "D", "E"}, {"one", "two", "three"});
    EXPECT_EQ(hit.BlockTexts(), (std::array<std::string, 5>{"A", "B", "C", "D", "E"}));
    // Variant 1 joins each zone with the next and wraps from E back to A; variant 2 joins three,
    // and the attack texts stay single names.
    hit.ChooseVariant(1);
    EXPECT_EQ(hit.BlockTexts(),
              (std::array<std::string, 5>{"A, B", "B, C", "C, D", "D, E", "E, A"}));
    hit.ChooseVariant(2);
    EXPECT_EQ(hit.BlockTexts(), (std::array<std::string, 5>{"A, B, C", "B, C, D", "C, D, E",
                                                            "D, E, A", "E, A, B"}));
    EXPECT_EQ(hit.AttackTexts()[4], "E");
}

TEST(RandomHitTest, PickFollowsWeights) {
    TMyRegistry settings{"/nonexistent-randomhit/", false};
    settings.s1 = 50;
    settings.s2 = settings.s3 = settings.s4 = 0;
    settings.s5 = 50;
    settings.b1 = settings.b2 = settings.b3 = settings.b4 = 0;
    settings.b5 = 10;
    // Ten thresholds: attacks from w1 in t[0..4] and blocks from w2 in t[5..9]; w1 and w2 repeat
    // the s and b fields set above.
    int t[10];
    const int w1[5] = {50, 0, 0, 0, 50}, w2[5] = {0, 0, 0, 0, 10};
    TMyRegistry::WeightsToThresholds(w1, t);
    TMyRegistry::WeightsToThresholds(w2, t + 5);
    settings.SeedRandom(12345);
    std::set<int> attacks, blocks;
    for (int i = 0; i < 500; ++i) {
        CRandomHit::Choice c = CRandomHit::Pick(settings, t);
        attacks.insert(c.attackZone);
        blocks.insert(c.blockZone);
        EXPECT_EQ(c.blockButton, c.blockZone);
        EXPECT_TRUE(c.blockZone == 4 || c.blockZone == 0);  // r = 0 falls to zone 0
    }
    // With equal weights on zones 0 and 4, the 500 seeded draws reach both zones and no other.
    EXPECT_EQ(attacks, (std::set<int>{0, 4}));
    EXPECT_TRUE(blocks.count(4));
    CRandomHit::Choice g = CRandomHit({"A", "B", "C", "D", "E"}, {}).Generate(settings);
    EXPECT_TRUE(g.attackZone == 0 || g.attackZone == 4);
    EXPECT_TRUE(g.blockZone == 0 || g.blockZone == 4);
}

}  // namespace
}  // namespace qv
