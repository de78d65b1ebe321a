/*
 * Checks which requests the self-cast guard treats as a cast on the player's own character, and
 * how it form-encodes a value. Each case fixes the method, address and body, and the guard must
 * report true only where the own name is the value of a "target=" field in a POST body.
 */
#include <gtest/gtest.h>

#include "core/Cp1251.h"
#include "mainwindow/CSelfCastGuard.h"

using namespace qv;

TEST(SelfCastGuard, RecognisesCastsOnTheOwnCharacter) {
    const std::string me = Cp1251::FromUtf8("Тест Игрок");
    struct Case {
        const char* what;
        std::string method, address, body;
        bool selfCast;
    };
    // Space in the name is written as '+' in one case and as %20 in the other, and both count. The
    // NUL case is built with an explicit length of 40, so the bytes after the embedded NUL stay in
    // the body.
    const std::vector<Case> cases = {
        {"form-encoded name", "POST", "http://capitalcity.arenagame.com/light.pl", "use=1&target=%D2%E5%F1%F2+%C8%E3%F0%EE%EA", true},
        {"address-escaped name", "POST", "http://capitalcity.arenagame.com/dark.pl?x", "target=%D2%E5%F1%F2%20%C8%E3%F0%EE%EA", true},
        {"another character", "POST", "http://capitalcity.arenagame.com/light.pl", "target=%D1%EE%E2%E0", false},
        {"name without '='", "POST", "http://capitalcity.arenagame.com/light.pl", "%D2%E5%F1%F2+%C8%E3%F0%EE%EA", false},
        {"other page", "POST", "http://capitalcity.arenagame.com/main.pl", "target=%D2%E5%F1%F2+%C8%E3%F0%EE%EA", false},
        {"not a post", "GET", "http://capitalcity.arenagame.com/light.pl?target=%D2%E5%F1%F2+%C8%E3%F0%EE%EA", "", false},
        {"name after a NUL", "POST", "http://capitalcity.arenagame.com/light.pl",
         std::string("a=1\0target=%D2%E5%F1%F2+%C8%E3%F0%EE%EA", 40), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSelfCastGuard::IsSelfCast(c.method, c.address, c.body, me), c.selfCast) << c.what;
    // With an empty own name, nothing is a self-cast, even on a light.pl POST with a target field.
    EXPECT_FALSE(CSelfCastGuard::IsSelfCast("POST", "http://a.arenagame.com/light.pl", "target=x", ""));
}

TEST(SelfCastGuard, FormValue) {
    // The space becomes '+', and "*-._" pass unchanged, while '~' and '/' are percent-escaped.
    EXPECT_EQ(CSelfCastGuard::FormValue("a b*-._~/"), "a+b*-._%7E%2F");
    EXPECT_EQ(CSelfCastGuard::FormValue(Cp1251::FromUtf8("Жё")), "%C6%B8");
}
