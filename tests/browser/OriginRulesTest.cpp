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
    t.gameDomains = {"arenagame.com", "arenagame.ru"};
    t.orderDomains = {"orvane-order.org"};
    t.startHosts = {"home.quovant.example"};
    return t;
}

constexpr const char* kGame = "http://capitalcity.arenagame.com";
constexpr const char* kForeign = "http://hostile.example.test";

struct Caller {
    const char* kind;
    std::string origin;      // the engine's origin of the calling frame
    std::string loadedBy;    // the initiator of the frame's own load ("" = none named)
    bool marked = true;      // with no initiator: the program marked the load as its own
};

const std::vector<Caller>& Callers() {
    static const std::vector<Caller> callers = {
        {"game top page", kGame, ""},
        {"game frame in the frameset", "https://capitalcity.arenagame.ru:8443", kGame},
        {"start page", "http://home.quovant.example", ""},
        {"order site page", "http://www.orvane-order.org", ""},
        {"foreign top page", kForeign, ""},
        {"foreign iframe in a game page", kForeign, kGame},
        {"sandboxed iframe", "null", kGame},
        {"home host lookalike", "http://home.quovant.example.hostile.test", ""},
        {"client's own page", COriginRules::kClientOrigin, ""},
        {"client's own page framed by a foreign one", COriginRules::kClientOrigin, kForeign},
        {"client's own page reached by a redirect or a menu link", COriginRules::kClientOrigin, "", false},
    };
    return callers;
}

// A caller exists at all only when its document may load: a page of the library only when
// the program (by its mark) or the library itself loaded it.
bool Exists(const Caller& c) {
    return !COriginRules::IsClientAddress(c.origin) || COriginRules::MayLoadClientPage(c.loadedBy, c.marked);
}

// Calls the method from the origin; true when it resolved. A refused call must not reach the
// method's handler either (a handler that takes the call as it comes, whatever its arguments).
bool BridgeCall(const CExternalDispatch::Method& m, const std::string& origin) {
    const std::vector<ExtValue> args;
    CExternalDispatch dispatch;
    bool handled = false;
    dispatch.SetHandler(m.name, [&handled](ExtCall&) { handled = true; });
    ExtCall call;
    const bool resolved = dispatch.InvokeFrom(origin, GameTrust(), m.name, args, call);
    if (!resolved) {
        EXPECT_FALSE(handled) << m.name << " from " << origin;
    } else if (m.mode != CExternalDispatch::Mode::Nothing) {
        EXPECT_TRUE(handled) << m.name << " from " << origin;
    }
    return resolved;
}

using Rule = std::function<bool(const Caller&)>;

}  // namespace

TEST(OriginRules, OneTableOfCallersAndWhatTheyMayDo) {
    const std::vector<std::pair<const char*, Rule>> actions = {
        {"mag:", [](const Caller& c) { return COriginRules::MayActOnPseudoAddress("mag", kByDocument, c.origin, kDomains); }},
        {"frf:", [](const Caller& c) { return COriginRules::MayActOnPseudoAddress("frf", kByDocument, c.origin, kDomains); }},
        {"save:", [](const Caller& c) { return COriginRules::MayActOnPseudoAddress("save", kByDocument, c.origin, kDomains); }},
        {"res:", [](const Caller& c) { return COriginRules::MayLoadClientPage(c.origin); }},
    };
    // Columns in the order of Callers(): game top, game frame, start page, order page, foreign
    // top, foreign iframe, sandboxed iframe, home host lookalike, client page, client page
    // framed by a foreign one, client page reached unmarked. 1 = allowed.
    const std::map<std::string, std::vector<int>> expected = {
        {"mag:",  {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"frf:",  {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"save:", {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"res:",  {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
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

// Every page call against every kind of caller. Logging in and the stored secrets answer the
// start page alone; the order's site gets its analyzer page's calls; the game's pages and the
// client's own get the rest; nobody else gets anything.
TEST(OriginRules, EachPageCallNamesItsCallers) {
    // Columns as above: game top, game frame, start page, order page, foreign top, foreign
    // iframe, sandboxed iframe, home host lookalike, client page, client page framed, client
    // page reached unmarked.
    const std::vector<int> kGameAndClient = {1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0};
    const std::vector<std::pair<std::vector<std::string>, std::vector<int>>> table = {
        {{"MakeLogin", "GetQVIndexContent"}, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{"BattlesAnalyze", "BattlesStopAnalyze"}, {0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}},
        {{"BattleAnalyzerSetLogin"}, {1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0}},
        {{"UpdateUserInfo", "QVReloadUsers"}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {{"ShowSmiles", "ShowSmilesF", "SetAutoAttacks", "AddToIgnore", "AddToContact", "UpdateOnline",
          "OnPrivate", "OnTo", "UpdateChatID", "getDodirozClientEnv", "getDSCharInfo", "getCharInfo",
          "SetDungeonPoint", "DangeonSetFloor", "DangeonGetItem", "QVShowDMap", "MainFrameName",
          "OnlineFrameName", "RegisterOnDocumentComplete", "UnregisterOnDocumentComplete", "CheckPluginButton",
          "ChangeMainLocation", "AddEvent", "SendChatMessage", "InBattle", "inBattle", "LoggedAs", "BRBStatus",
          "OnlineLoginCount", "GetOnlineLogin", "LoadPluginXML", "SavePluginXML", "GetShortInfo", "LoginInfo",
          "ChatParse", "ShowMenuEx", "UpdateHP", "UpdateMana", "AddToChatBuffer", "QVMoveAllow", "QVFillZaver",
          "QVInfScript", "QVGetEncItemContent", "QVGetEncItemTitle", "QVGetActiveContent", "QVFindRunes",
          "SaveUserSettings", "LoadUserSettings", "UpdateBattle", "UpdateSd4", "FindMults", "BkLoadComplete",
          "GetClanChatList", "getPluginsConfig"},
         kGameAndClient},
    };
    std::map<std::string, std::vector<int>> expected;
    for (const auto& [names, row] : table)
        for (const auto& n : names) EXPECT_TRUE(expected.emplace(n, row).second) << n << " twice in the table";
    // A method added to the bridge must be given its callers here.
    for (const auto& m : CExternalDispatch::Methods()) EXPECT_TRUE(expected.count(m.name)) << m.name << " has no row";

    for (const auto& [name, row] : expected) {
        const CExternalDispatch::Method* m = CExternalDispatch::Find(name);
        ASSERT_NE(m, nullptr) << name;
        ASSERT_EQ(row.size(), Callers().size()) << name;
        for (size_t i = 0; i < Callers().size(); ++i) {
            const Caller& c = Callers()[i];
            EXPECT_EQ(Exists(c) && BridgeCall(*m, c.origin), row[i] == 1) << name << " by " << c.kind;
        }
    }
    // The names a caller's shim sees are exactly the calls it is answered; a refused call
    // looks like an unknown name, as it does to a foreign page.
    for (const Caller& c : Callers()) {
        std::vector<std::string> answered;
        for (const auto& m : CExternalDispatch::Methods())
            if (BridgeCall(m, c.origin)) answered.emplace_back(m.name);
        EXPECT_EQ(CExternalDispatch::NamesFor(CExternalDispatch::CallerOf(c.origin, GameTrust())), answered) << c.kind;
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
    // The program's own navigations (no initiator, marked by the program) open the library's
    // pages, e.g. an item page in place of the game library's one; no initiator alone does not,
    // and a web page's initiator never does.
    EXPECT_TRUE(COriginRules::MayLoadClientPage("", true));
    EXPECT_FALSE(COriginRules::MayLoadClientPage(""));
    EXPECT_FALSE(COriginRules::MayLoadClientPage(kForeign, true));
    EXPECT_TRUE(COriginRules::MayLoadClientPage(COriginRules::kClientOrigin));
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

TEST(OriginRules, ClientPagesRunOnlyTheLibrarysScriptAndTheViewerShowsOnlyTheGame) {
    const std::string hash = "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='";
    const std::string page = COriginRules::ClientPagePolicy("tab.htm", kDomains, {hash});
    EXPECT_NE(page.find("script-src 'self' res: " + hash + ";"), std::string::npos) << page;
    EXPECT_NE(page.find("object-src 'none'"), std::string::npos);
    // Script written into a page later runs nowhere: no inline allowance, no eval.
    for (const std::string& policy : {page, COriginRules::ClientPagePolicy("chat.htm", kDomains)}) {
        EXPECT_EQ(policy.find("unsafe-inline'; object"), std::string::npos) << policy;
        EXPECT_EQ(policy.find("script-src 'self' res: 'unsafe-inline'"), std::string::npos) << policy;
        EXPECT_EQ(policy.find("unsafe-eval"), std::string::npos) << policy;
    }
    // A source that is not a plain hash cannot widen the directive.
    for (const std::string& bad : {std::string("'unsafe-inline'"), std::string("'sha256-x'; script-src *"),
                                   std::string("'sha256-abc' *"), std::string("*")})
        EXPECT_EQ(COriginRules::ClientPagePolicy("tab.htm", kDomains, {bad}),
                  COriginRules::ClientPagePolicy("tab.htm", kDomains))
            << bad;
    const std::string viewer = COriginRules::ClientPagePolicy("chat.htm?x", kDomains);
    EXPECT_EQ(viewer.rfind("default-src 'none'", 0), 0u);
    EXPECT_NE(viewer.find("http://*.arenagame.com"), std::string::npos);
    EXPECT_NE(viewer.find("https://*.arenagame.ru"), std::string::npos);
    EXPECT_EQ(viewer.find("img-src *"), std::string::npos);
}
