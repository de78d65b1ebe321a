// The proxy against hostile spellings, hosts, sizes and pace: blocked hosts stay blocked however
// they are written, foreign hosts never pass for the game's, held pages stay bounded in memory
// and in time, tunnels go only where browsers tunnel.

#include <gtest/gtest.h>
#include <zlib.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "protocol/ProxyFixture.h"
#include "vantwire.h"

namespace qv::test {
namespace {

constexpr const char* kBlocked = "blocked.example";
constexpr const char* kLookalike = "www.arenagame.com.evil.test";

std::string Gzip(const std::string& text) {
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, text.size()) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string StatusLine(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

class HardeningProxy : public ProxyFixture {
protected:
    void SetUp() override {
        ProxyFixture::SetUp();
        // Every spelling of the blocked host would reach the origin if the check let it by.
        for (const char* host : {kBlocked, "BLOCKED.EXAMPLE", "blocked.example.", kLookalike})
            QV_SetResolveOverride(host, origin->Port(), "127.0.0.1");
        QV_GetPeakPageBytes(1);
    }
    void TearDown() override {
        QV_SetPageLimits(0, 0);
        ProxyFixture::TearDown();
    }
    std::string Port() const { return std::to_string(origin->Port()); }
};

TEST_F(HardeningProxy, EverySpellingOfABlockedHostIsRefusedBeforeTheNetwork) {
    origin->Route("/", CannedReply("HTTP/1.1 200 OK", {}, "reached"));
    origin->Route("/?x", CannedReply("HTTP/1.1 200 OK", {}, "reached"));
    BlockHost(kBlocked);
    struct Case {
        const char* name;
        std::string request;
    };
    const Case cases[] = {
        {"port in the host", "GET http://blocked.example:" + Port() + "/ HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"upper case", "GET http://BLOCKED.EXAMPLE:" + Port() + "/ HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"trailing dot", "GET http://blocked.example.:" + Port() + "/ HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"scheme in capitals", "GET HTTP://blocked.example:" + Port() + "/ HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"query without a slash", "GET http://blocked.example:" + Port() + "?x HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"no path at all", "GET http://blocked.example:" + Port() + " HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"tunnel", "CONNECT blocked.example:" + Port() + " HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"tunnel in capitals", "CONNECT BLOCKED.EXAMPLE.:" + Port() + " HTTP/1.1\r\nHost: x\r\n\r\n"},
    };
    for (const Case& c : cases) {
        const std::string answer = Exchange(c.request);
        EXPECT_EQ(StatusLine(answer), "HTTP/1.1 403 Forbidden") << c.name;
    }
    EXPECT_TRUE(origin->Requests().empty());
    EXPECT_EQ(origin->Connections(), 0);
    for (const auto& host : CheckedHosts()) EXPECT_EQ(host, kBlocked);
    // The same addresses for a host that is not on the list do go out.
    BlockHost("other.example");
    EXPECT_EQ(BodyOf(Exchange("GET HTTP://BLOCKED.EXAMPLE:" + Port() + "?x HTTP/1.1\r\nHost: x\r\n\r\n")), "reached");
}

TEST_F(HardeningProxy, AForeignHostEndingLikeAGameHostIsNeitherRewrittenNorCached) {
    const std::string gif = "GIF89a-planted";
    origin->Route("/main.pl", CannedReply("HTTP/1.1 200 OK", {}, "foreign page"));
    origin->Route("/i/planted.gif", CannedReply("HTTP/1.1 200 OK", {"Content-Type: image/gif"}, gif));
    UseRecordingHandler(std::string("rewritten"));
    const std::filesystem::path folder = EnableCache();
    EXPECT_EQ(BodyOf(Exchange(Request("GET", Url(kLookalike, "/main.pl")))), "foreign page");
    EXPECT_EQ(BodyOf(Exchange(Request("GET", Url(kLookalike, "/i/planted.gif")))), gif);
    EXPECT_TRUE(PageCalls().empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "i/planted.gif"));
    // The game's own image of that path still comes from the network.
    EXPECT_EQ(BodyOf(Exchange(Request("GET", Url(kImageHost, "/i/planted.gif")))), gif);
    EXPECT_EQ(origin->Requests().size(), 3u);
    // The game's own page is rewritten.
    EXPECT_EQ(BodyOf(Exchange(Request("GET", Url(kGameHost, "/main.pl")))), "rewritten");
}

TEST_F(HardeningProxy, AGzipBombIsServedAsReceivedWithoutUnpackingItAll) {
    // 128 MB of zeros in about 128 KB: far past the 16 MB a held page may unpack to.
    const std::string bomb = Gzip(std::string(128u << 20, '\0'));
    ASSERT_LT(bomb.size(), 1u << 20);
    origin->Route("/main.pl", CannedReply("HTTP/1.1 200 OK", {"Content-Encoding: gzip"}, bomb));
    UseRecordingHandler(std::string("rewritten"));
    const std::string answer =
        Exchange(Request("GET", Url(kGameHost, "/main.pl"), "Accept-Encoding: gzip\r\n"));
    EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK");
    EXPECT_NE(HeadOf(answer).find("Content-Encoding: gzip\r\n"), std::string::npos);
    EXPECT_EQ(BodyOf(answer), bomb);
    EXPECT_TRUE(PageCalls().empty());
    const int64_t peak = QV_GetPeakPageBytes(0);
    EXPECT_GT(peak, 0);
    EXPECT_LE(peak, 40ll << 20) << "bytes held for one page";
}

TEST_F(HardeningProxy, PagesLargerThanTheLimitAreNeverHeldWhole) {
    QV_SetPageLimits(1 << 20, 0);
    const std::string big(3u << 20, 'x');
    origin->Route("/main.pl", CannedReply("HTTP/1.1 200 OK", {}, big));
    std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 48; ++i) chunked += "10000\r\n" + std::string(65536, 'y') + "\r\n";
    chunked += "0\r\n\r\n";
    origin->Route("/shop.pl", chunked);
    const std::string fits(512u << 10, 'z');
    origin->Route("/clans.pl", CannedReply("HTTP/1.1 200 OK", {}, fits));
    UseRecordingHandler(std::nullopt);

    // Announced too large: passed through unchanged, never held.
    const std::string announced = Exchange(Request("GET", Url(kGameHost, "/main.pl")));
    EXPECT_EQ(BodyOf(announced), big);
    EXPECT_EQ(QV_GetPeakPageBytes(0), 0);
    // Growing past the limit while held: an error, and never more than the limit held.
    const std::string grown = Exchange(Request("GET", Url(kGameHost, "/shop.pl")));
    EXPECT_EQ(StatusLine(grown), "HTTP/1.1 502 Bad Gateway");
    EXPECT_LE(QV_GetPeakPageBytes(0), (1 << 20) + 1);
    EXPECT_TRUE(PageCalls().empty());
    // A page within the limit is still held and handed over.
    EXPECT_EQ(BodyOf(Exchange(Request("GET", Url(kGameHost, "/clans.pl")))), fits);
    ASSERT_EQ(PageCalls().size(), 1u);
    EXPECT_EQ(PageCalls()[0].kind, 7);
}

// An origin that sends a page's header and then one byte at a time, for ever.
class TricklingOrigin {
public:
    TricklingOrigin() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~TricklingOrigin() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    int Port() const { return port_; }

private:
    void Run() {
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        char buf[4096];
        (void)::recv(c, buf, sizeof buf, 0);
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
        (void)::send(c, head.data(), head.size(), MSG_NOSIGNAL);
        while (!stop_ && ::send(c, "x", 1, MSG_NOSIGNAL) == 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::close(c);
    }
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(HardeningProxy, APageThatTricklesInEndsWithinItsTime) {
    TricklingOrigin slow;
    QV_SetResolveOverride(kGameHost, slow.Port(), "127.0.0.1");
    QV_SetPageLimits(0, 2);
    const auto start = std::chrono::steady_clock::now();
    const std::string answer = BrowserClient::Exchange(
        proxyPort, Request("GET", "http://" + std::string(kGameHost) + ":" + std::to_string(slow.Port()) + "/main.pl"));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(StatusLine(answer), "HTTP/1.1 502 Bad Gateway");
    EXPECT_GE(took, std::chrono::milliseconds(1500));
    EXPECT_LT(took, std::chrono::seconds(10));
}

TEST_F(HardeningProxy, TunnelsGoOnlyToTlsPortsOfOtherMachinesUnlessNamed) {
    const std::string self = "127.0.0.1:" + std::to_string(proxyPort);
    const char* refused[] = {"localhost:443", "LOCALHOST.:443", "127.0.0.1:443", "127.1:443", "2130706433:443",
                             "[::1]:443", "0.0.0.0:443", "0:443", "[::]:443", "[::ffff:0:0]:443",
                             "[::ffff:0.0.0.0]:8443", "www.example.org:22", "www.example.org:80"};
    for (const std::string target : refused) {
        const std::string answer = Exchange("CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n\r\n");
        EXPECT_EQ(answer.rfind("HTTP/1.1 403 Forbidden\r\n", 0), 0u) << target;
    }
    const std::string toSelf = Exchange("CONNECT " + self + " HTTP/1.1\r\nHost: " + self + "\r\n\r\n");
    EXPECT_EQ(toSelf.rfind("HTTP/1.1 403 Forbidden\r\n", 0), 0u);
    // A host that a resolve override names is reached on any port (the demo site, tests).
    origin->Route("/secret", CannedReply("HTTP/1.1 200 OK", {}, "tunnelled"));
    BrowserClient browser(proxyPort);
    const std::string named = std::string(kForeignHost) + ":" + Port();
    browser.Send("CONNECT " + named + " HTTP/1.1\r\nHost: " + named + "\r\n\r\nGET /secret HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(browser.ReadResponse(true), "HTTP/1.1 200 Connection established\r\n\r\n");
    EXPECT_EQ(BodyOf(browser.ReadResponse()), "tunnelled");
}

// True when the system's resolver gives only loopback addresses for the name.
bool ResolvesToLoopback(const std::string& name) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(name.c_str(), "80", &hints, &list) != 0 || !list) return false;
    bool loopback = true;
    for (addrinfo* a = list; a; a = a->ai_next) {
        if (a->ai_family == AF_INET) {
            loopback &= (ntohl(reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr) >> 24) == 127;
        } else if (a->ai_family == AF_INET6) {
            loopback &= IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr) != 0;
        }
    }
    freeaddrinfo(list);
    return loopback;
}

TEST_F(HardeningProxy, PlainRequestsReachThisMachineOnlyWhenNamed) {
    // The origin stands in for any local service (another program, the engine's debugging port).
    origin->Route("/secret", CannedReply("HTTP/1.1 200 OK", {}, "local service"));
    std::vector<std::string> hosts = {"127.0.0.1", "127.1", "127.0.1", "2130706433", "0x7f.1", "0x7F000001",
                                      "0177.0.0.1", "017700000001", "127.255.255.254", "localhost", "LocalHost.",
                                      "a.localhost", "[::1]", "[0:0:0:0:0:0:0:1]", "[::ffff:127.0.0.1]",
                                      "[::ffff:7f00:1]", "0.0.0.0", "0", "0.0.0.1", "[::]", "[::ffff:0:0]",
                                      "[::ffff:0.0.0.0]", "[0:0:0:0:0:ffff:0:0]"};
    // The machine's own name, where it resolves to this machine.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) == 0 && ResolvesToLoopback(name)) hosts.emplace_back(name);
    for (const std::string& host : hosts) {
        const std::string answer = Exchange(Request("GET", "http://" + host + ":" + Port() + "/secret"));
        EXPECT_EQ(StatusLine(answer), "HTTP/1.1 403 Forbidden") << host;
        EXPECT_EQ(answer.find("local service"), std::string::npos) << host;
    }
    // The proxy itself, without a port of its own in the address's host.
    EXPECT_EQ(StatusLine(Exchange(Request("GET", "http://127.0.0.1:" + std::to_string(proxyPort) + "/"))),
              "HTTP/1.1 403 Forbidden");
    // A host that a resolve override names is reached (the demo site and tests work that way).
    EXPECT_EQ(BodyOf(Exchange(Request("GET", Url(kForeignHost, "/secret")))), "local service");
}

TEST_F(HardeningProxy, ThroughAnUpstreamProxyLiteralAddressesOfThisMachineAreNotHandedOn) {
    // The origin plays the upstream proxy: whatever reaches it was handed on.
    const std::string foreign = "http://www.example.org/via.txt";
    origin->Route(foreign, CannedReply("HTTP/1.1 200 OK", {}, "via proxy"));
    QV_SetUpstreamProxy("127.0.0.1", origin->Port());
    for (const char* host : {"[::ffff:0:0]", "0.0.0.0", "0", "[::]", "127.1", "[::1]", "localhost", "a.localhost"}) {
        EXPECT_EQ(StatusLine(Exchange(Request("GET", "http://" + std::string(host) + ":" + Port() + "/secret"))),
                  "HTTP/1.1 403 Forbidden")
            << host;
        const std::string authority = std::string(host) + ":443";
        const std::string tunnel = Exchange("CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n\r\n");
        EXPECT_EQ(StatusLine(tunnel), "HTTP/1.1 403 Forbidden") << host;
    }
    EXPECT_TRUE(origin->Requests().empty());
    // Other hosts still go to the upstream proxy, which resolves them itself.
    EXPECT_EQ(BodyOf(Exchange(Request("GET", foreign))), "via proxy");
    QV_SetUpstreamProxy(nullptr, 0);
    ASSERT_EQ(origin->Requests().size(), 1u);
    EXPECT_EQ(origin->Requests()[0].target, foreign);
}

TEST_F(HardeningProxy, AnOriginStatusNoBrowserCanReadGivesBadGateway) {
    for (const char* status : {"HTTP/1.1 000 Zero", "HTTP/1.1 099 Low"}) {
        origin->Route("/main.pl", CannedReply(status, {}, "page"));
        origin->Route("/a.txt", CannedReply(status, {}, "text"));
        EXPECT_EQ(StatusLine(Exchange(Request("GET", Url(kGameHost, "/main.pl")))), "HTTP/1.1 502 Bad Gateway")
            << status;
        EXPECT_EQ(StatusLine(Exchange(Request("GET", Url(kForeignHost, "/a.txt")))), "HTTP/1.1 502 Bad Gateway")
            << status;
    }
}

}  // namespace
}  // namespace qv::test
