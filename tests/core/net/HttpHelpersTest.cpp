/*
 * Tests the HTTP helpers against a loopback server whose answer is chosen by path in Route. The
 * paths cover plain, gzip-encoded and broken bodies, statuses, truncation, slow chunks, redirects
 * and cookies, and any other path echoes the method, target and body. The session from
 * HttpSession::Open() holds the proxy setting, cookie store and pump hook that every request uses.
 * The fixture therefore turns the proxy off and clears cookies before each test, and tests that
 * install a handler or hook remove it at the end. The Gunzip and CookieStore tests call the
 * helpers without the fixture.
 */
#include "core/net/HttpHelpers.h"

#include "core/Cp1251.h"
#include "core/net/GzipTestData.h"
#include "core/net/HttpConnection.h"
#include "core/net/HttpSession.h"
#include "common/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using qv::HttpHelpers;
using qv::HttpSession;
using qvtest::GzipWithHeader;
using qvtest::HttpTestRequest;
using qvtest::HttpTestResponse;
using qvtest::LoopbackHttpServer;

namespace {

// Exactly n lowercase letters, the same on every run: i = 0 gives 'a', i = 1 gives 'h' and i = 13
// gives 'o'.
std::string BigText(std::size_t n) {
    std::string s;
    s.reserve(n);
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + (i * 7 + i / 13) % 26);
    return s;
}

// A gzip bomb: a run of zeros that packs a thousandfold.
std::string GzipBomb(std::size_t unpacked) { return GzipWithHeader(std::string(unpacked, '\0')); }

// Serves canned answers by path.
HttpTestResponse Route(const HttpTestRequest& r) {
    // The answer text in the Windows-1251 bytes the server sends; tests compare against the same
    // conversion.
    const std::string body1251 = qv::Cp1251::FromUtf8("<b>Персонаж</b> online");
    HttpTestResponse res;
    if (r.target == "/plain") {
        res.body = body1251;
    } else if (r.target == "/gzip-name") {
        res.headers = {{"Content-Encoding", "gzip"}};
        res.body = GzipWithHeader(body1251, "inf.html");
    } else if (r.target == "/gzip-upper") {
        res.headers = {{"Content-Encoding", "GZIP"}};
        res.body = GzipWithHeader(body1251);
    } else if (r.target == "/gzip-broken") {
        res.headers = {{"Content-Encoding", "gzip"}};
        // A gzip header followed by bytes that are not deflate data, so unpacking must fail.
        res.body = "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03 this is not deflate data";
    } else if (r.target == "/gzip-bomb") {
        res.headers = {{"Content-Encoding", "gzip"}};
        // One byte more than the default limit once unpacked.
        res.body = GzipBomb(HttpHelpers::kMaxUnpackedBytes + 1);
    } else if (r.target == "/empty") {
    } else if (r.target == "/missing") {
        res.status = 404;
        res.body = "not here";
    } else if (r.target == "/truncated") {
        res.body = BigText(100000);
        // The server cuts this 100000-byte answer short.
        res.truncate = true;
    } else if (r.target == "/big") {
        res.body = BigText(300000);
    } else if (r.target == "/slow") {
        res.body = BigText(20000);
        // The body comes in chunks with a pause between them, which keeps the client waiting.
        res.chunkDelayMs = 30;
    } else if (r.target == "/redirect") {
        res.status = 302;
        res.headers = {{"Location", "/plain"}};
    } else if (r.target == "/set-cookie") {
        res.headers = {{"Set-Cookie", "battle=42; Path=/"}};
        res.body = "ok";
    } else if (r.target == "/drop-cookie") {
        res.headers = {{"Set-Cookie", "battle=; Path=/; Expires=Thu, 01 Jan 1970 00:00:01 GMT"}};
        res.body = "ok";
    } else {
        // Every other path echoes "METHOD target body". The POST tests, the "/echo" cookie checks
        // and the proxy test read their results from this.
        res.body = r.method + " " + r.target + " " + r.body;
    }
    return res;
}

class HttpHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both settings live in the shared session and would otherwise carry over from an earlier
        // test.
        HttpSession::Open().SetProxy(false, "", 0);
        HttpSession::Open().Cookies().Clear();
    }
    // A new server per test, so Requests() and Connections() count only that test's traffic.
    LoopbackHttpServer server{Route};
};

}  // namespace

TEST(Gunzip, ReadsEveryHeaderForm) {
    const std::string text = BigText(50000);
    struct Case { const char* what; std::string gz; };
    const Case cases[] = {
        {"plain 10-byte header", GzipWithHeader(text)},
        {"file name", GzipWithHeader(text, "page.htm")},
        {"comment", GzipWithHeader(text, nullptr, "a comment")},
        {"extra field", GzipWithHeader(text, nullptr, nullptr, true)},
        {"every field", GzipWithHeader(text, "page.htm", "note", true, true)},
    };
    // Every header form must unpack to the same 50000 letters.
    for (const auto& c : cases) EXPECT_EQ(HttpHelpers::Gunzip(c.gz), text) << c.what;
}

TEST(Gunzip, OutputStopsAtTheLimit) {
    const std::size_t limit = 100000;
    const struct {
        std::size_t unpacked;
        qv::GunzipStatus status;
    } cases[] = {{0, qv::GunzipStatus::Ok},
                 {limit - 1, qv::GunzipStatus::Ok},
                 {limit, qv::GunzipStatus::Ok},
                 {limit + 1, qv::GunzipStatus::TooLarge},
                 {50 * limit, qv::GunzipStatus::TooLarge}};
    for (const auto& c : cases) {
        // Filled beforehand, so the size check shows that out is replaced on success and emptied
        // on TooLarge.
        std::string out = "left over";
        EXPECT_EQ(HttpHelpers::Gunzip(GzipBomb(c.unpacked), limit, out), c.status) << c.unpacked;
        // The limit is inclusive: exactly limit bytes unpack, while limit + 1 fails and leaves
        // nothing.
        EXPECT_EQ(out.size(), c.status == qv::GunzipStatus::Ok ? c.unpacked : 0u) << c.unpacked;
    }
    // The bomb is small; the default limit applies to the one-argument form.
    const std::string bomb = GzipBomb(HttpHelpers::kMaxUnpackedBytes + 1);
    EXPECT_LT(bomb.size(), 64u * 1024);
    EXPECT_EQ(HttpHelpers::Gunzip(bomb), "");
    EXPECT_EQ(HttpHelpers::Gunzip(GzipBomb(HttpHelpers::kMaxUnpackedBytes)).size(), HttpHelpers::kMaxUnpackedBytes);
}

TEST(Gunzip, FailuresGiveEmptyText) {
    const std::string good = GzipWithHeader("hello", "x.txt");
    EXPECT_EQ(HttpHelpers::Gunzip(""), "");
    // A gzip header is 10 bytes. Thirteen bytes hold the header and only "x.t" of the name.
    EXPECT_EQ(HttpHelpers::Gunzip(good.substr(0, 9)), "");                 // shorter than a header
    EXPECT_EQ(HttpHelpers::Gunzip(good.substr(0, 13)), "");                // file name cut off
    EXPECT_EQ(HttpHelpers::Gunzip("PK" + good.substr(2)), "");             // not gzip
    std::string corrupt = good;
    // Offset 16 = 10 header bytes + 6 for "x.txt" and its NUL.
    corrupt[16] = '\xff';  // the deflate data right after "x.txt\0"
    corrupt[17] = '\xff';
    EXPECT_EQ(HttpHelpers::Gunzip(corrupt), "");
    // The trailer is not checked: a stream without it still unpacks.
    EXPECT_EQ(HttpHelpers::Gunzip(good.substr(0, good.size() - 8)), "hello");
    // The encoding name is matched regardless of case; "deflate" and the empty text do not count
    // as gzip.
    EXPECT_TRUE(HttpHelpers::IsGzipEncoded("GZip"));
    EXPECT_FALSE(HttpHelpers::IsGzipEncoded("deflate"));
    EXPECT_FALSE(HttpHelpers::IsGzipEncoded(""));
}

TEST_F(HttpHelpersTest, GetSendsAgentAndNoCacheAndReturnsBytes) {
    const std::string body = HttpHelpers::HttpGet(server.Url("/plain"));
    EXPECT_EQ(body, qv::Cp1251::FromUtf8("<b>Персонаж</b> online"));
    EXPECT_EQ(HttpHelpers::HttpGetText(server.Url("/plain")), "<b>Персонаж</b> online");
    const auto reqs = server.Requests();
    ASSERT_GE(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "GET");
    // With no extra headers, the agent is "VO Ridudu" and both no-cache headers are sent.
    EXPECT_EQ(reqs[0].Header("user-agent"), "VO Ridudu");
    EXPECT_EQ(reqs[0].Header("pragma"), "no-cache");
    EXPECT_EQ(reqs[0].Header("cache-control"), "no-cache");
}

TEST_F(HttpHelpersTest, ExtraHeadersAreSentAndMayReplaceTheAgent) {
    // Extra headers come as one CRLF-separated block that ends in an empty line. A User-Agent
    // among them replaces the default one.
    HttpHelpers::HttpGet(server.Url("/plain"),
                         "Referer: http://www.arenagame.com/\r\nUser-Agent: Mozilla/4.0\r\nAccept: */*\r\n\r\n");
    const auto r = server.Requests().at(0);
    EXPECT_EQ(r.Header("referer"), "http://www.arenagame.com/");
    EXPECT_EQ(r.Header("user-agent"), "Mozilla/4.0");
    EXPECT_EQ(r.Header("accept"), "*/*");
}

TEST_F(HttpHelpersTest, GzipAnswersAreUnpacked) {
    const std::string want = qv::Cp1251::FromUtf8("<b>Персонаж</b> online");
    EXPECT_EQ(HttpHelpers::HttpGet(server.Url("/gzip-name")), want);   // header with a file name
    EXPECT_EQ(HttpHelpers::HttpGet(server.Url("/gzip-upper")), want);  // "GZIP"
    // A body that claims gzip but does not unpack gives empty text.
    EXPECT_EQ(HttpHelpers::HttpGet(server.Url("/gzip-broken")), "");
}

TEST_F(HttpHelpersTest, AnAnswerThatUnpacksTooFarFailsWithItsReason) {
    qv::HttpRequest request;
    request.url = server.Url("/gzip-bomb");
    // Perform returns the whole result: ok, tooLarge, the body and an error message.
    const qv::HttpResponse bomb = HttpHelpers::Perform(request);
    EXPECT_FALSE(bomb.ok);
    EXPECT_TRUE(bomb.tooLarge);
    EXPECT_TRUE(bomb.body.empty());
    EXPECT_NE(bomb.error.find("unpacks to more than 16777216 bytes"), std::string::npos) << bomb.error;
    EXPECT_EQ(HttpHelpers::HttpGet(server.Url("/gzip-bomb")), "");
    // A caller's own limit applies to the unpacked text; an answer within it still arrives.
    request.url = server.Url("/gzip-name");
    // The unpacked body is 22 bytes in Windows-1251: "<b>" is 3, the name 8, "</b>" 4 and "
    // online" 7. So a limit of 5 is too small and 100 is enough.
    request.maxUnpackedBytes = 5;
    EXPECT_TRUE(HttpHelpers::Perform(request).tooLarge);
    request.maxUnpackedBytes = 100;
    const qv::HttpResponse small = HttpHelpers::Perform(request);
    EXPECT_TRUE(small.ok);
    EXPECT_FALSE(small.tooLarge);
    EXPECT_TRUE(small.error.empty());
    EXPECT_EQ(small.body, qv::Cp1251::FromUtf8("<b>Персонаж</b> online"));
}

TEST_F(HttpHelpersTest, EmptyMissingTruncatedAndUnreachable) {
    EXPECT_EQ(HttpHelpers::HttpGet(server.Url("/empty")), "");
    EXPECT_EQ(HttpHelpers::HttpGet(server.Url("/missing")), "not here");  // the body of any status
    EXPECT_EQ(HttpHelpers::HttpGet(server.Url("/truncated")), "");        // a failed read discards all
    EXPECT_EQ(HttpHelpers::HttpGet(""), "");
    EXPECT_EQ(HttpHelpers::HttpGet("file:///etc/passwd"), "");             // only http and https
    // A port nobody listens on.
    int closedPort;
    { LoopbackHttpServer gone(Route); closedPort = gone.Port(); }
    // The server was destroyed when the block above ended, so nothing answers on its port, and
    // both GET and POST give empty text.
    EXPECT_EQ(HttpHelpers::HttpGet("http://127.0.0.1:" + std::to_string(closedPort) + "/plain"), "");
    // HttpPost takes the host and port without a scheme, and the path separately.
    EXPECT_EQ(HttpHelpers::HttpPost("127.0.0.1:" + std::to_string(closedPort), "/x", "a=1", ""), "");
}

TEST_F(HttpHelpersTest, RedirectsAreFollowed) {
    EXPECT_EQ(HttpHelpers::HttpGet(server.Url("/redirect")), qv::Cp1251::FromUtf8("<b>Персонаж</b> online"));
}

TEST_F(HttpHelpersTest, PostSendsFormTypeBodyAndReferer) {
    EXPECT_EQ(HttpHelpers::HttpPost(server.HostPort(), "/main.pl?a=1", "login=x&pass=y", "http://ref/"),
              "POST /main.pl?a=1 login=x&pass=y");
    // An empty body still sends Content-Length 0, and an empty referer sends no Referer header.
    EXPECT_EQ(HttpHelpers::HttpPost(server.HostPort(), "/empty-post", "", ""), "POST /empty-post ");
    const auto reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 2u);
    for (const auto& r : reqs) EXPECT_EQ(r.Header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(reqs[0].Header("referer"), "http://ref/");
    EXPECT_EQ(reqs[1].Header("content-length"), "0");
    EXPECT_EQ(reqs[1].Header("referer"), "");
}

// Each host is empty or holds "@", "/", a space or "#". Each is refused before any request is
// made, so the server sees none.
TEST_F(HttpHelpersTest, PostRefusesHostsThatAreNotHostNames) {
    for (const std::string host : {"", "user@127.0.0.1", "127.0.0.1/evil", "a b", "127.0.0.1#x"})
        EXPECT_EQ(HttpHelpers::HttpPost(host, "/x", "a=1", ""), "") << host;
    // PostUrl adds the scheme, and the slash between host and path.
    EXPECT_EQ(HttpHelpers::PostUrl("h:81", "x"), "http://h:81/x");
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpHelpersTest, KeepAlivePostsShareOneConnection) {
    // The connection object outlives the calls and carries one socket from each post to the next.
    qv::HttpConnection connection;
    EXPECT_FALSE(connection.IsOpen());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(HttpHelpers::HttpPostKeepAlive(server.HostPort(), "/k", "n=" + std::to_string(i), "", connection),
                  "POST /k n=" + std::to_string(i));
    EXPECT_TRUE(connection.IsOpen());
    const auto reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 3u);
    // The first and third requests share a connection id, and the server accepted one connection
    // in all.
    EXPECT_EQ(reqs[0].connection, reqs[2].connection);
    EXPECT_EQ(server.Connections(), 1);
}

TEST_F(HttpHelpersTest, ProgressReportsEveryPieceAndTheLength) {
    qv::HttpRequest r;
    r.url = server.Url("/big");
    std::vector<std::size_t> seen;
    // -2 shows whether the callback ever ran.
    int64_t length = -2;
    r.onProgress = [&](std::size_t n, int64_t len) {
        seen.push_back(n);
        length = len;
    };
    const qv::HttpResponse a = HttpHelpers::Perform(r);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.body.size(), 300000u);
    EXPECT_EQ(a.contentLength, 300000);
    EXPECT_EQ(length, 300000);
    // More than one call shows that the 300000 bytes arrived in pieces. Each count is a running
    // total that ends at the full size.
    ASSERT_GT(seen.size(), 1u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 300000u);
}

TEST_F(HttpHelpersTest, CookiesAreSharedAndChangesReported) {
    auto& cookies = HttpSession::Open().Cookies();
    std::vector<std::pair<qv::HttpCookie, bool>> changes;
    // The handler receives each cookie that a server answer adds or expires; removed is true for
    // an expiry.
    cookies.SetChangeHandler([&](const qv::HttpCookie& c, bool removed) { changes.emplace_back(c, removed); });

    HttpHelpers::HttpGet(server.Url("/set-cookie"));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first.name, "battle");
    EXPECT_EQ(changes[0].first.value, "42");
    EXPECT_FALSE(changes[0].second);
    EXPECT_EQ(cookies.ValueFor("127.0.0.1", "battle"), "42");

    // A cookie from the engine side goes out with the next request, from another thread too.
    qv::HttpCookie c;
    c.domain = "127.0.0.1";
    c.name = "sid";
    c.value = "abc";
    cookies.Set(c);
    // A request on another thread sends both the server's cookie and the one set directly, so the
    // store is shared across threads.
    std::thread([&] { HttpHelpers::HttpGet(server.Url("/echo")); }).join();
    std::string sent = server.Requests().back().Header("cookie");
    EXPECT_NE(sent.find("battle=42"), std::string::npos);
    EXPECT_NE(sent.find("sid=abc"), std::string::npos);
    EXPECT_EQ(changes.size(), 1u);  // Set does not report back

    // Remove takes the domain, path and name. The next request leaves sid out but still sends
    // battle.
    cookies.Remove("127.0.0.1", "/", "sid");
    HttpHelpers::HttpGet(server.Url("/echo"));
    sent = server.Requests().back().Header("cookie");
    EXPECT_EQ(sent.find("sid="), std::string::npos);
    EXPECT_NE(sent.find("battle=42"), std::string::npos);

    HttpHelpers::HttpGet(server.Url("/drop-cookie"));  // the server expires it
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].first.name, "battle");
    EXPECT_TRUE(changes[1].second);
    EXPECT_EQ(cookies.ValueFor("127.0.0.1", "battle"), "");
    // Cleared because the handler captures this test's locals by reference.
    cookies.SetChangeHandler(nullptr);
}

TEST(CookieStore, NetscapeLinesRoundTrip) {
    qv::HttpCookie c;
    c.domain = ".arenagame.com";
    c.includeSubdomains = true;
    c.path = "/x";
    c.name = "n";
    c.value = "";
    c.expires = 2000000000;
    c.secure = true;
    c.httpOnly = true;
    qv::HttpCookie back;
    // The round trip must keep every field, including an empty value and both flags.
    ASSERT_TRUE(qv::CCookieStore::FromNetscapeLine(qv::CCookieStore::ToNetscapeLine(c), back));
    EXPECT_EQ(back, c);
    // A line with only two tab-separated fields is refused.
    EXPECT_FALSE(qv::CCookieStore::FromNetscapeLine("too\tfew", back));

    auto& store = HttpSession::Open().Cookies();
    // This test does not use the fixture, so it clears the shared store itself.
    store.Clear();
    store.Set(c);
    c.name = "m";
    c.domain = "capitalcity.arenagame.com";
    c.includeSubdomains = false;
    c.path = "/";
    c.value = "v";
    store.Set(c);
    EXPECT_EQ(store.All().size(), 2u);
    EXPECT_EQ(store.ValueFor("capitalcity.arenagame.com", "m"), "v");
    // Without includeSubdomains, the cookie matches only its exact host.
    EXPECT_EQ(store.ValueFor("other.arenagame.com", "m"), "");
    // Removing the domain also removes the cookie of its subdomain and the dot-prefixed one, which
    // leaves the store empty.
    store.RemoveDomain("arenagame.com");
    EXPECT_TRUE(store.All().empty());
}

TEST_F(HttpHelpersTest, UpstreamProxySettingIsUsed) {
    // The loopback server plays the proxy: it sees the absolute address.
    HttpSession::Open().SetProxy(true, "127.0.0.1", server.Port());
    // Through a proxy, the request line carries the absolute address, which the echo route returns
    // as the target.
    EXPECT_EQ(HttpHelpers::HttpGet("http://capitalcity.arenagame.com/inf.pl?login=x"),
              "GET http://capitalcity.arenagame.com/inf.pl?login=x ");
    HttpSession::Open().SetProxy(false, "127.0.0.1", server.Port());
    // Once the proxy is disabled, the session reports no proxy address, even though a host and
    // port were passed.
    EXPECT_EQ(HttpSession::Open().ProxyUrl(), "");
}

TEST_F(HttpHelpersTest, PumpHookRunsOnlyOnItsThreadWhileWaiting) {
    std::atomic<int> pumps{0};
    HttpSession::Open().SetPumpHook([&] {
        // A request made from inside the hook works and does not pump again.
        if (++pumps == 1) {
            EXPECT_FALSE(HttpHelpers::HttpGet(server.Url("/plain")).empty());
        }
    });
    // "/slow" keeps the request waiting long enough for the hook to run at least once on this
    // thread.
    EXPECT_EQ(HttpHelpers::HttpGet(server.Url("/slow")).size(), 20000u);
    const int onMain = pumps.load();
    EXPECT_GT(onMain, 0);
    std::thread([&] { HttpHelpers::HttpGet(server.Url("/slow")); }).join();
    // A request on another thread does not call the hook, so the count stays the same.
    EXPECT_EQ(pumps.load(), onMain);
    // Cleared because the hook captures this test's locals by reference.
    HttpSession::Open().SetPumpHook(nullptr);
}
