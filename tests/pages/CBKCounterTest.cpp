/*
 * Checks that the counter visit starts only when there is both a counter host and a character
 * name. Once started, it fetches its address and referer pairs strictly one after another, each
 * waiting for the previous fetch to report its end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Deployment.h"
#include "pages/CBKCounter.h"

namespace qv {
namespace {

struct Request {
    std::string address, referer;
    std::function<void()> done;
};

TEST(CBKCounter, FetchesThreePairsInTurnThenEnds) {
    Deployment hosts;
    hosts.counterHost = "count.quovant.example";
    std::vector<Request> requests;
    requests.reserve(4);  // a callback runs while the next request is added
    auto fetch = [&](const std::string& a, const std::string& r, std::function<void()> done) {
        requests.push_back({a, r, std::move(done)});
    };
    ASSERT_TRUE(CBKCounter::Start(hosts, "Bob Smith", fetch));
    ASSERT_EQ(requests.size(), 1u);  // the next one waits for the end of this one
    EXPECT_EQ(requests[0].address, "http://count.quovant.example/cgi-bin/qvcounter?name=Bob%20Smith");
    EXPECT_EQ(requests[0].referer, "");
    // Finishing each request starts the next. The name is percent-encoded with the space as %20,
    // and the later requests send the counter host's root and then the www host as referer.
    requests[0].done();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].address, "http://top.arenagame.com/c.pl?z=1");
    EXPECT_EQ(requests[1].referer, "http://count.quovant.example/");
    requests[1].done();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].address, "http://forum.arenagame.com/");
    EXPECT_EQ(requests[2].referer, "http://www.arenagame.com/");
    requests[2].done();
    // After the third request ends, no fourth one is made.
    EXPECT_EQ(requests.size(), 3u);
}

TEST(CBKCounter, OffWithoutCounterHostOrName) {
    int fetched = 0;
    auto fetch = [&](const std::string&, const std::string&, std::function<void()>) { ++fetched; };
    Deployment hosts;  // the counter host is empty by default
    EXPECT_FALSE(CBKCounter::Start(hosts, "Bob", fetch));
    hosts.counterHost = "count.quovant.example";
    EXPECT_FALSE(CBKCounter::Start(hosts, "", fetch));
    EXPECT_EQ(fetched, 0);
}

}  // namespace
}  // namespace qv
