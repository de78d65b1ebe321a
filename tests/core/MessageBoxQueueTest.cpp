/*
 * Checks CMessageBoxQueue, which shows one box at a time. Offer returns true when a box can be
 * shown at once and otherwise queues it; Closed, called when the shown box goes away, returns the
 * next box or nothing. Repeats of a box that is already showing or waiting are dropped and
 * counted, as are boxes offered past kMaxWaiting.
 */
#include "core/CMessageBoxQueue.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

MessageBoxText Warning(const std::string& text) { return WarningBoxText(text); }

TEST(MessageBoxQueue, ShowsOneAtATimeInTheOrderOffered) {
    CMessageBoxQueue q;
    EXPECT_TRUE(q.Offer(Warning("a")));
    EXPECT_FALSE(q.Offer(Warning("b")));
    EXPECT_FALSE(q.Offer(Warning("c")));
    // Closing "a" hands back "b", the oldest waiting box, which becomes the one showing.
    auto next = q.Closed();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->text, Warning("b").text);
    next = q.Closed();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->text, Warning("c").text);
    // Once nothing is left, Closed returns empty and the queue shows nothing.
    EXPECT_FALSE(q.Closed());
    EXPECT_FALSE(q.Showing());
    EXPECT_TRUE(q.Offer(Warning("d")));  // nothing showing: at once again
}

TEST(MessageBoxQueue, RepeatsOfAShowingOrWaitingBoxAreDropped) {
    CMessageBoxQueue q;
    ASSERT_TRUE(q.Offer(Warning("1:x")));
    for (int i = 0; i < 1000; ++i) {  // a page that warns for every line, at every refresh
        EXPECT_FALSE(q.Offer(Warning("1:x")));
        EXPECT_FALSE(q.Offer(Warning("2:y")));
    }
    EXPECT_EQ(q.Waiting(), 1u);
    // Each round offers 2 boxes, and all are dropped except the first "2:y", which waits: 2000 - 1
    // = 1999.
    EXPECT_EQ(q.Dropped(), 1999u);
    // An error with the same words is another box.
    EXPECT_FALSE(q.Offer(ErrorBoxText("1:x", "site.example.org")));
    EXPECT_EQ(q.Waiting(), 2u);
}

TEST(MessageBoxQueue, AtMostTheLimitWaits) {
    CMessageBoxQueue q;
    ASSERT_TRUE(q.Offer(Warning("showing")));
    for (std::size_t i = 0; i < CMessageBoxQueue::kMaxWaiting + 5; ++i) q.Offer(Warning("w" + std::to_string(i)));
    EXPECT_EQ(q.Waiting(), CMessageBoxQueue::kMaxWaiting);
    // The 5 offers past the limit are dropped, and the first kMaxWaiting keep their order.
    EXPECT_EQ(q.Dropped(), 5u);
    std::size_t shown = 0;
    std::string last;
    while (auto b = q.Closed()) ++shown, last = b->text;
    EXPECT_EQ(shown, CMessageBoxQueue::kMaxWaiting);
    // The last box shown is w(kMaxWaiting-1), so the boxes dropped were the newest ones.
    EXPECT_EQ(last, Warning("w" + std::to_string(CMessageBoxQueue::kMaxWaiting - 1)).text);
}

}  // namespace
}  // namespace qv
