// Who may act for the player, as one table: every group of bridge calls and every
// pseudo-address against every kind of caller, each caller described by what the engine
// knows of it (its frame's origin, the origin that loaded it). The rules are the ones the
// browser host applies; nothing here is taken from what a page says about itself.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "browser/COriginRules.h"
#include "browser/CExternalDispatch.h"
#include "protocol/HostName.h"

using namespace qv;

namespace {

const COriginRules::Domains kDomains = {".arenagame.com", ".arenagame.ru"};
constexpr auto kByDocument = COriginRules::NavigationCause::Document;

CExternalDispatch::Trust GameTrust() {
    CExternalDispatch::Trust t;
    t.domains = {"arenagame.com", "arenagame.ru"};
    return t;
}

constexpr const char* kGame = "http://capitalcity.arenagame.com";
constexpr const char* kForeign = "http://hostile.example.test";

struct Caller {
    const char* kind;
    std::string origin;      // the engine's origin of the calling frame
    std::string loadedBy;    // the initiator of the frame's own load ("" = the program)
};

const std::vector<Caller>& Callers() {
    static const std::vector<Caller> callers = {
        {"game top page", kGame, ""},
        {"game frame in the frameset", "http://capitalcity.arenagame.com", kGame},
        {"foreign top page", kForeign, ""},
        {"foreign iframe in a game page", kForeign, kGame},
        {"sandboxed iframe", "null", kGame},
        {"client's own page", COriginRules::kClientOrigin, ""},
        {"client's own page framed by a foreign one", COriginRules::kClientOrigin, kForeign},
    };
    return callers;
}

// A caller exists at all only when its document may load: a page of the library only when
// the program or the library itself loaded it.
bool Exists(const Caller& c) {
    return !COriginRules::IsClientAddress(c.origin) || COriginRules::MayLoadClientPage(c.loadedBy);
}

ExtValue ArgFor(char letter) {
    switch (letter) {
        case 'I':
        case 'F': return ExtValue::Int(1);
        case 'N': return ExtValue::Dbl(1.0);
        case 'O': {
            ExtValue v;
            v.type = ExtValue::Type::Object;
            v.objectKind = "array";
            return v;
        }
        default: return ExtValue::Str("x");
    }
}

// One representative method per dispatch group: it resolves only for a trusted caller.
bool BridgeCall(CExternalDispatch::Mode mode, const std::string& origin) {
    for (const auto& m : CExternalDispatch::Methods()) {
        if (m.mode != mode) continue;
        std::vector<ExtValue> args;
        for (const char* a = m.args; *a; ++a) args.push_back(ArgFor(*a));
        CExternalDispatch dispatch;
        ExtCall call;
        return dispatch.InvokeFrom(origin, GameTrust(), m.name, args, call);
    }
    ADD_FAILURE() << "no method in group " << static_cast<int>(mode);
    return false;
}

using Rule = std::function<bool(const Caller&)>;

}  // namespace

TEST(OriginRules, OneTableOfCallersAndWhatTheyMayDo) {
    using M = CExternalDispatch::Mode;
    const std::vector<std::pair<const char*, Rule>> actions = {
        {"method list", [](const Caller& c) { return CExternalDispatch::IsTrusted(c.origin, GameTrust()); }},
        {"bridge: handler methods", [](const Caller& c) { return BridgeCall(M::Handler, c.origin); }},
        {"bridge: handler text methods", [](const Caller& c) { return BridgeCall(M::HandlerText, c.origin); }},
        {"bridge: getters of the object", [](const Caller& c) { return BridgeCall(M::Host, c.origin); }},
        {"bridge: accepted and ignored", [](const Caller& c) { return BridgeCall(M::Nothing, c.origin); }},
        {"mag:", [](const Caller& c) { return COriginRules::MayActOnPseudoAddress("mag", kByDocument, c.origin, kDomains); }},
        {"frf:", [](const Caller& c) { return COriginRules::MayActOnPseudoAddress("frf", kByDocument, c.origin, kDomains); }},
        {"save:", [](const Caller& c) { return COriginRules::MayActOnPseudoAddress("save", kByDocument, c.origin, kDomains); }},
        {"res:", [](const Caller& c) { return COriginRules::MayLoadClientPage(c.origin); }},
    };
    // Columns in the order of Callers(): game top, game frame, foreign top, foreign iframe,
    // sandboxed iframe, client page, client page framed by a foreign one. 1 = allowed.
    const std::map<std::string, std::vector<int>> expected = {
        {"method list",                   {1, 1, 0, 0, 0, 1, 0}},
        {"bridge: handler methods",       {1, 1, 0, 0, 0, 1, 0}},
        {"bridge: handler text methods",  {1, 1, 0, 0, 0, 1, 0}},
        {"bridge: getters of the object", {1, 1, 0, 0, 0, 1, 0}},
        {"bridge: accepted and ignored",  {1, 1, 0, 0, 0, 1, 0}},
        {"mag:",                          {1, 1, 0, 0, 0, 0, 0}},
        {"frf:",                          {1, 1, 0, 0, 0, 0, 0}},
        {"save:",                         {0, 0, 0, 0, 0, 1, 0}},
        {"res:",                          {0, 0, 0, 0, 0, 1, 0}},
    };
    ASSERT_EQ(expected.size(), actions.size());
    for (const auto& [action, rule] : actions) {
        const auto& row = expected.at(action);
        ASSERT_EQ(row.size(), Callers().size()) << action;
        for (size_t i = 0; i < Callers().size(); ++i) {
            const Caller& c = Callers()[i];
            const bool allowed = Exists(c) && rule(c);
            EXPECT_EQ(allowed, row[i] == 1) << action << " by " << c.kind;
        }
    }
}

TEST(OriginRules, GameAddressesAreTakenFromTheHostOnly) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"http://capitalcity.arenagame.com", true},
        {"https://capitalcity.arenagame.ru:8080/enter.pl", true},
        {"HTTP://CapitalCity.ArenaGame.Com./main.pl", true},
        {"http://arenagame.com/", true},
        {"http://capitalcity.arenagame.com.hostile.test/", false},
        {"http://xarenagame.com/", false},
        {"http://hostile.test/?u=http://capitalcity.arenagame.com", false},
        {"http://capitalcity.arenagame.com@hostile.test/", false},
        {"http://hostile.test\\@capitalcity.arenagame.com/", false},
        {"null", false},
        {"", false},
        {"res://zozi.dll", false},
        {"file:///capitalcity.arenagame.com", false},
        {"javascript:'http://capitalcity.arenagame.com'", false},
        {"http://[::1]/", false},
    };
    for (const auto& [address, game] : cases) EXPECT_EQ(COriginRules::IsGameAddress(address, kDomains), game) << address;
    EXPECT_TRUE(COriginRules::IsClientAddress("res://zozi.dll/enc/per1.htm"));
    EXPECT_FALSE(COriginRules::IsClientAddress("res://zozi.dll.hostile.test/"));
    EXPECT_FALSE(COriginRules::IsClientAddress("http://zozi.dll/"));
    // The program's own navigations (no initiator) open the library's pages, e.g. an item page
    // in place of the game library's one.
    EXPECT_TRUE(COriginRules::MayLoadClientPage(""));
    EXPECT_FALSE(COriginRules::MayActOnPseudoAddress("frf", kByDocument, "", kDomains));
    EXPECT_FALSE(COriginRules::MayActOnPseudoAddress("other", kByDocument, kGame, kDomains));
}

TEST(OriginRules, PseudoAddressesActOnlyWhenADocumentWentThereItself) {
    using Cause = COriginRules::NavigationCause;
    // Each scheme with the one initiator that may use it: only the document's own navigation
    // acts; a redirect or a history entry never does, though the initiator is the same.
    const std::vector<std::pair<const char*, std::string>> schemes = {
        {"mag", kGame}, {"frf", kGame}, {"FRF", kGame}, {"save", COriginRules::kClientOrigin}};
    const std::vector<std::pair<Cause, bool>> causes = {
        {Cause::Document, true}, {Cause::Redirect, false}, {Cause::History, false}};
    for (const auto& [scheme, initiator] : schemes)
        for (const auto& [cause, acts] : causes)
            EXPECT_EQ(COriginRules::MayActOnPseudoAddress(scheme, cause, initiator, kDomains), acts)
                << scheme << " cause " << static_cast<int>(cause);
}

// One reading of hosts for the whole program: the protocol's host of an address, and the trust
// rules' web host (the same reading, refusing what no engine origin looks like), over the
// spellings that tell readers apart.
TEST(OriginRules, OneHostReadingForEveryAddress) {
    struct Case {
        const char* address;
        const char* host;     // wire::HostOfAddress
        const char* webHost;  // COriginRules::WebHost ("" = refused)
        bool game;            // COriginRules::IsGameAddress
    };
    const Case cases[] = {
        {"http://capitalcity.arenagame.com/main.pl", "capitalcity.arenagame.com", "capitalcity.arenagame.com", true},
        // Only the authority at the start counts, whatever the query or fragment holds.
        {"https://evil.example/?http://capitalcity.arenagame.com/main.pl", "evil.example", "evil.example", false},
        {"https://evil.example#http://capitalcity.arenagame.com/", "evil.example", "evil.example", false},
        {"https://evil.example?http://capitalcity.arenagame.com/", "evil.example", "evil.example", false},
        // User information: the host is after it; the trust rules refuse such an address.
        {"http://capitalcity.arenagame.com@evil.example/", "evil.example", "", false},
        {"http://user:pw@capitalcity.arenagame.com/", "capitalcity.arenagame.com", "", false},
        // A backslash ends the authority, as in a browser.
        {"http://evil.example\\@capitalcity.arenagame.com/", "evil.example", "evil.example", false},
        // Ports, letter case, trailing dots.
        {"HTTPS://CapitalCity.ArenaGame.RU:8443/x", "capitalcity.arenagame.ru", "capitalcity.arenagame.ru", true},
        {"http://capitalcity.arenagame.com.:80/", "capitalcity.arenagame.com", "capitalcity.arenagame.com", true},
        {"http://capitalcity.arenagame.com:", "capitalcity.arenagame.com", "capitalcity.arenagame.com", true},
        {"http://arenagame.com.evil.example/", "arenagame.com.evil.example", "arenagame.com.evil.example", false},
        // Address literals.
        {"http://[::1]:8080/", "[::1]", "", false},
        {"http://[FE80::1]/", "[fe80::1]", "", false},
        {"http://127.0.0.1:80/", "127.0.0.1", "127.0.0.1", false},
        // Other schemes name no web host, even with a game address inside.
        {"file:///tmp/x.html?http://capitalcity.arenagame.com/", "", "", false},
        {"res://zozi.dll/chat.htm", "", "", false},
        {"ftp://capitalcity.arenagame.com/", "", "", false},
        {"javascript:'http://capitalcity.arenagame.com/'", "", "", false},
        {"about:blank", "", "", false},
        {"http:capitalcity.arenagame.com", "", "", false},
        {"null", "null", "", false},
        {"", "", "", false},
        // A text without a scheme is a host (as the proxy hands it, or a name of the
        // blocked-host list).
        {"capitalcity.arenagame.com:80/main.pl", "capitalcity.arenagame.com", "", false},
        {"Ads.Example.", "ads.example", "", false},
        {"user:pw@Ads.Example:80", "ads.example", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wire::HostOfAddress(c.address), c.host) << c.address;
        EXPECT_EQ(COriginRules::WebHost(c.address), c.webHost) << c.address;
        EXPECT_EQ(COriginRules::IsGameAddress(c.address, kDomains), c.game) << c.address;
    }
}

TEST(OriginRules, LoginIsFilledOnlyIntoTheGamesFormOnTheGamesPage) {
    struct Case {
        const char* document;
        const char* action;
        bool fill;
    };
    const std::vector<Case> cases = {
        {"http://capitalcity.arenagame.com/", "http://capitalcity.arenagame.com/enter.pl", true},
        {"http://capitalcity.arenagame.com/", "http://hostile.test/enter.pl", false},
        {"http://hostile.test/", "http://capitalcity.arenagame.com/enter.pl", false},
        {"http://hostile.test/", "http://hostile.test/enter.pl", false},
        {"http://capitalcity.arenagame.com/", "javascript:void(0)", false},
        {"res://zozi.dll/tab.htm", "http://capitalcity.arenagame.com/enter.pl", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(COriginRules::MayFillLogin(c.document, c.action, kDomains), c.fill) << c.document << " " << c.action;
}

TEST(OriginRules, ClientPagesKeepScriptToTheLibraryAndTheViewerToTheGame) {
    const std::string page = COriginRules::ClientPagePolicy("tab.htm", kDomains);
    EXPECT_NE(page.find("script-src 'self' res: 'unsafe-inline'"), std::string::npos);
    EXPECT_NE(page.find("object-src 'none'"), std::string::npos);
    EXPECT_EQ(page.find("unsafe-eval"), std::string::npos);
    const std::string viewer = COriginRules::ClientPagePolicy("chat.htm?x", kDomains);
    EXPECT_EQ(viewer.rfind("default-src 'none'", 0), 0u);
    EXPECT_NE(viewer.find("http://*.arenagame.com"), std::string::npos);
    EXPECT_NE(viewer.find("https://*.arenagame.ru"), std::string::npos);
    EXPECT_EQ(viewer.find("img-src *"), std::string::npos);
}
