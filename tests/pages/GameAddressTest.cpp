#include "pages/GameAddress.h"

#include <gtest/gtest.h>

#include <string>

using qv::GameAddress;

TEST(GameAddressTest, CityAddress) {
    const struct {
        const char* address;
        const char* expected;
    } cases[] = {
        {"main.pl?edit=1", "http://sun.arenagame.com/main.pl?edit=1"},
        {"/light.pl?qvpost=1", "http://sun.arenagame.com/light.pl?qvpost=1"},  // no double slash
        {"http://forum.arenagame.com/forum.pl", "http://forum.arenagame.com/forum.pl"},
        {"HTTPS://x.example.org/", "HTTPS://x.example.org/"},
        {"main.pl?back=http://sun.arenagame.com/", "http://sun.arenagame.com/main.pl?back=http://sun.arenagame.com/"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameAddress::CityAddress(c.address, "sun", "arenagame.com"), c.expected) << c.address;
}

TEST(GameAddressTest, DropHttpPrefixAndGameAddress) {
    EXPECT_EQ(GameAddress::DropHttpPrefix("http://host/x"), "host/x");
    EXPECT_EQ(GameAddress::DropHttpPrefix("host/x"), "host/x");
    // Anywhere in the text, the first 7 characters go.
    EXPECT_EQ(GameAddress::DropHttpPrefix("see: http://h"), "tp://h");

    EXPECT_TRUE(GameAddress::IsGameAddress("http://capitalcity.arenagame.com/main.pl"));
    EXPECT_TRUE(GameAddress::IsGameAddress("http://x.arenagame.ru/"));
    EXPECT_TRUE(GameAddress::IsGameAddress("http://arenagame.com/"));  // the domain itself
    EXPECT_TRUE(GameAddress::IsGameAddress("HTTP://x.ARENAGAME.com.:80/"));
    // A foreign host that merely contains a game domain is not the game's.
    EXPECT_FALSE(GameAddress::IsGameAddress("http://www.arenagame.com.evil.test/main.pl"));
    EXPECT_FALSE(GameAddress::IsGameAddress("http://evilarenagame.com/"));
    EXPECT_FALSE(GameAddress::IsGameAddress("http://evil.test/?http://x.arenagame.com/"));
    // The host is the authority at the start, whatever scheme: a later "http://" names nothing.
    EXPECT_FALSE(GameAddress::IsGameAddress("https://evil.test/?http://x.arenagame.com/"));
    EXPECT_FALSE(GameAddress::IsGameAddress("file:///tmp/a.html?http://x.arenagame.com/"));
    EXPECT_TRUE(GameAddress::IsGameAddress("https://x.arenagame.com/?http://evil.test/"));
    EXPECT_TRUE(GameAddress::IsGameAddress("a.example.net", ".example.net", ".example.org"));
}

TEST(GameAddressTest, CleanGameLinks) {
    struct Case { const char* in; const char* want; };
    const Case cases[] = {
        {"arenagame .com", "arenagame.com"},
        {"arenagame. com", "arenagame.com"},
        {"arenagame .com /x", "arenagame.com/x"},
        {"log s. pl", "logs.pl"},
        {"inf . pl and in f. pl", "inf.pl and inf.pl"},
        // The blank two characters after "arenagame.com/" is deleted, not the one right after.
        {"go arenagame.com/i nf.pl", "go arenagame.com/inf.pl"},
        {"go arenagame.com/ inf.pl", "go arenagame.com/ inf.pl"},
        {"x.arenagame.ru/a b", "x.arenagame.ru/ab"},
        // From "http://", blanks after up to 7 dots; stops at a dot without a blank.
        {"http://capitalcity. arenagame. com/inf. pl", "http://capitalcity.arenagame.com/inf. pl"},
        {"http://a. b.c. d", "http://a.b.c. d"},
        {"www. a. b", "www.a.b"},
        {"plain text. yes", "plain text. yes"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameAddress::CleanGameLinks(c.in, "arenagame"), c.want) << c.in;
    EXPECT_EQ(GameAddress::CleanGameLinks("arenagame .com"), "arenagame.com");  // deployment default
}
