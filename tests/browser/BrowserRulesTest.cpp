/*
 * Checks the string rules of CBrowserRules, which keep no state between calls. The tests cover
 * inserting the client's name and version into the engine's user agent and padding versions to
 * four parts. They also cover accepting image addresses only over http on the given domains with
 * gif, png or jpg files, and recognizing frame names.
 */
#include <gtest/gtest.h>

#include "browser/CBrowserRules.h"

using namespace qv;

TEST(BrowserRules, UserAgent) {
    struct Case {
        std::string engine, expected;
        bool ok;
    };
    const std::vector<Case> cases = {
        // A ")" within the last eight characters takes the token.
        {"Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1)", "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Quovant/3.0.0.1)", true},
        // The engine's text ends with a product token: the first ")" takes it.
        {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/102.0 Safari/537.36",
         "Mozilla/5.0 (X11; Linux x86_64; Quovant/3.0.0.1) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/102.0 Safari/537.36", true},
        {"NoParentheses/1.0", "NoParentheses/1.0", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        // ok starts opposite to the expected value, so the check shows that BuildUserAgent wrote
        // it; without parentheses the text comes back unchanged with false.
        bool ok = !c.ok;
        EXPECT_EQ(CBrowserRules::BuildUserAgent(c.engine, "3.0.0.1", &ok), c.expected) << c.engine;
        EXPECT_EQ(ok, c.ok) << c.engine;
    }
    EXPECT_EQ(CBrowserRules::VersionText("3.0.0.1"), "3.0.0.1");
    // A two-part version is padded with zeros to four parts, and an empty one stays empty.
    EXPECT_EQ(CBrowserRules::VersionText("3.1"), "3.1.0.0");
    EXPECT_EQ(CBrowserRules::VersionText(""), "");
}

TEST(BrowserRules, GameImageAddress) {
    const std::vector<std::string> domains = {"arenagame.com", "arenagame.ru"};
    const std::vector<std::pair<std::string, bool>> cases = {
        {"http://img.arenagame.com/i/a.gif", true},
        {"http://img.arenagame.ru/i/a.png?x=1", true},
        {"http://img.arenagame.com/i/a.jpg", true},
        {"http://img.example.test/i/a.gif", false},
        {"https://img.arenagame.com/i/a.gif", false},
        {"http://img.arenagame.com/i/a.svg", false},
    };
    // A query string after the extension is accepted; https, another domain or an svg file is
    // refused.
    for (const auto& [src, game] : cases) EXPECT_EQ(CBrowserRules::IsGameImageAddress(src, domains), game) << src;
}

TEST(BrowserRules, FrameNames) {
    // Main frame names start with "main" and the test is case-sensitive; the head name must be
    // exactly "head".
    EXPECT_TRUE(CBrowserRules::IsMainFrameName("main"));
    EXPECT_TRUE(CBrowserRules::IsMainFrameName("main2"));
    EXPECT_FALSE(CBrowserRules::IsMainFrameName("mai"));
    EXPECT_FALSE(CBrowserRules::IsMainFrameName("Main"));
    EXPECT_TRUE(CBrowserRules::IsHeadFrameName("head"));
    EXPECT_FALSE(CBrowserRules::IsHeadFrameName(""));
}
