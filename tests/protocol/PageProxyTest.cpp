// Pages and everything else through the running proxy: the exact bytes the browser receives.

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>
#include <thread>

#include "protocol/ProxyFixture.h"
#include "vantwire.h"

namespace qv::test {
namespace {

using namespace std::string_literals;

// Compresses the whole text in one deflate call with Z_FINISH into a buffer sized by deflateBound
// plus slack, then trims it to total_out. windowBits picks the wrapper: 15 + 16 = 31 gives a gzip
// stream, 15 a zlib stream, and -15 raw deflate data with no header.
std::string Compress(const std::string& text, int windowBits) {
    z_stream zs{};
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, text.size()) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Builds an HTTP/1.1 chunked body: each piece gets its size in hex and CRLF, then the piece and
// CRLF, and a zero-size chunk with an empty trailer ends it. For example {"ab", "cde"} becomes
// "2\r\nab\r\n3\r\ncde\r\n0\r\n\r\n", and a 300000-byte piece is announced as "493e0".
std::string Chunked(const std::vector<std::string>& pieces) {
    std::string out;
    char size[16];
    for (const auto& p : pieces) {
        std::snprintf(size, sizeof size, "%zx\r\n", p.size());
        out += size + p + "\r\n";
    }
    return out + "0\r\n\r\n";
}

// Windows-1251 text with a NUL byte in the middle, as game pages sometimes carry.
const std::string kPage = "<HTML><HEAD></HEAD><BODY>\xcf\xf0\xe8\xe2\xe5\xf2\0!</BODY></HTML>"s;
// kPage with its NUL byte removed and nothing else changed: the text the handler must receive, and
// the body served when the handler keeps the page.
const std::string kPageWithoutNul = "<HTML><HEAD></HEAD><BODY>\xcf\xf0\xe8\xe2\xe5\xf2!</BODY></HTML>";
const std::string kHtmlType = "Content-Type: text/html; charset=windows-1251";

class PageProxy : public ProxyFixture {};

// With no handler registered, the origin's answer must come back byte for byte, including
// Set-Cookie and the NUL inside the body.
TEST_F(PageProxy, PageWithoutHandlerIsServedUnchangedNulIncluded) {
    const std::string reply = CannedReply("HTTP/1.1 200 OK", {kHtmlType, "Set-Cookie: battle=1"}, kPage);
    origin->Route("/main.pl", reply);
    EXPECT_EQ(Exchange(Request("GET", Url(kGameHost, "/main.pl"))), reply);
}

TEST_F(PageProxy, HandlerSeesTheWholePageOnceWithoutNulAndItsAnswerIsServed) {
    struct Case {
        const char* name;
        std::optional<std::string> replacement;
        std::string body;  // what the browser gets
    };
    const Case cases[] = {
        {"replacing handler", std::string("<HTML>rewritten \xe0\xe1\xe2</HTML>"), "<HTML>rewritten \xe0\xe1\xe2</HTML>"},
        {"handler answering size 0", std::nullopt, kPageWithoutNul},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case has no replacement, so the recording handler answers size 0 and the
        // proxy serves the text it offered the handler, not the origin's bytes.
        UseRecordingHandler(c.replacement);
        // Sent in chunks: the browser must still get one whole text with its true length.
        origin->Route("/inf.pl?login=x",
                      "HTTP/1.1 200 OK\r\n" + kHtmlType + "\r\nTransfer-Encoding: chunked\r\n\r\n" +
                          Chunked({kPage.substr(0, 10), kPage.substr(10)}));
        // The origin sends the body as two chunks split at byte 10; the expected answer swaps that
        // framing for one Content-Length equal to the served body's size.
        const std::string got = Exchange(Request("GET", Url(kGameHost, "/inf.pl?login=x")));
        EXPECT_EQ(got, "HTTP/1.1 200 OK\r\n" + kHtmlType + "\r\nContent-Length: " + std::to_string(c.body.size()) +
                           "\r\n\r\n" + c.body);
        const auto calls = PageCalls();
        ASSERT_EQ(calls.size(), 1u);
        // This is the kind value the library reports for this address; /main.pl is expected to get
        // a different one in the redirect test.
        EXPECT_EQ(calls[0].kind, 16);
        EXPECT_EQ(calls[0].text, kPageWithoutNul);
        // The recorded text stops at its first NUL, so matching kPageWithoutNul in full, together
        // with this size, shows that the handler got the whole page with no NUL in it.
        EXPECT_EQ(calls[0].size, static_cast<int>(kPageWithoutNul.size()));
        QV_SetHandler(nullptr);
        // SetUp clears the records and the replacement and emplaces a new origin on a new port,
        // which is why the route is registered again at the top of each iteration.
        ProxyFixture::SetUp();  // fresh call records for the next case
    }
}

TEST_F(PageProxy, CompressedPagesAreDecodedForTheHandlerAndServedPlain) {
    struct Case {
        const char* coding;
        int windowBits;
    };
    // A gzip stream, a zlib-wrapped deflate and a raw deflate; the last two are both sent under
    // the name "deflate".
    for (const Case& c : {Case{"gzip", 15 + 16}, Case{"deflate", 15}, Case{"deflate", -15}}) {
        SCOPED_TRACE(std::string(c.coding) + " " + std::to_string(c.windowBits));
        UseRecordingHandler(std::string("<b>new</b>"));
        origin->Route("/main.pl", CannedReply("HTTP/1.1 200 OK",
                                              {kHtmlType, "Content-Encoding: "s + c.coding, "Vary: Accept-Encoding"},
                                              Compress(kPage, c.windowBits)));
        const std::string got =
            Exchange(Request("GET", Url(kGameHost, "/main.pl"), "Accept-Encoding: gzip, deflate, br\r\n"));
        // Content-Encoding is dropped because the body is served decoded, Vary is kept, and 10 is
        // the length of "<b>new</b>".
        EXPECT_EQ(got, "HTTP/1.1 200 OK\r\n" + kHtmlType + "\r\nVary: Accept-Encoding\r\nContent-Length: 10\r\n\r\n<b>new</b>");
        ASSERT_EQ(PageCalls().size(), 1u);
        EXPECT_EQ(PageCalls()[0].text, kPageWithoutNul);
        // The origin is only offered codings the library can undo.
        EXPECT_EQ(origin->Requests().back().headers["accept-encoding"], "gzip, deflate");
        ProxyFixture::SetUp();
    }
}

// A non-HTML script, an HTML file on the game host at an address the library does not treat as a
// page, and a page address asked of the foreign host: all three are passed on byte for byte, gzip
// included, and the handler is never called.
TEST_F(PageProxy, EverythingButKnownPagesPassesThroughUntouched) {
    UseRecordingHandler(std::string("REPLACED"));
    // The "s" literal keeps the trailing NUL in the script body.
    const std::string script = CannedReply("HTTP/1.1 200 OK", {"Content-Type: application/javascript"}, "var a = 1;\0"s);
    const std::string unknownPage = CannedReply("HTTP/1.1 200 OK", {kHtmlType}, kPage);
    const std::string gzipped = CannedReply("HTTP/1.1 200 OK", {"Content-Encoding: gzip"}, Compress("plain", 31));
    origin->Route("/js/main.js", script);
    origin->Route("/index.html", unknownPage);
    origin->Route("/main.pl", gzipped);
    EXPECT_EQ(Exchange(Request("GET", Url(kGameHost, "/js/main.js"))), script);
    EXPECT_EQ(Exchange(Request("GET", Url(kGameHost, "/index.html"))), unknownPage);
    // A page address on a host that is not the game's.
    EXPECT_EQ(Exchange(Request("GET", Url(kForeignHost, "/main.pl"))), gzipped);
    EXPECT_TRUE(PageCalls().empty());
}

TEST_F(PageProxy, StreamedAnswersKeepTheirBodyAndFraming) {
    const std::string big(300000, 'x');
    origin->Route("/chunked.txt", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + Chunked({"abc", big, "def"}));
    origin->Route("/till-close.txt", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n" + big, true);
    const std::string chunked = Exchange(Request("GET", Url(kForeignHost, "/chunked.txt")));
    // The chunked framing is kept, and the body must equal the three chunks joined; comparing with
    // == inside EXPECT_TRUE keeps a failure from printing 300000-byte strings.
    EXPECT_NE(HeadOf(chunked).find("Transfer-Encoding: chunked\r\n"), std::string::npos);
    EXPECT_TRUE(BodyOf(chunked) == "abc" + big + "def");
    // A body that ends with the origin's close is re-framed so the browser connection can stay.
    BrowserClient browser(proxyPort);
    browser.Send(Request("GET", Url(kForeignHost, "/till-close.txt")));
    const std::string tillClose = browser.ReadResponse();
    EXPECT_TRUE(BodyOf(tillClose) == big);
    // A second request on the same browser connection is answered only if the first answer was
    // given a known end rather than closed.
    browser.Send(Request("GET", Url(kForeignHost, "/chunked.txt")));
    EXPECT_TRUE(BodyOf(browser.ReadResponse()) == "abc" + big + "def");
    // An origin that dies after part of a streamed body: the browser's connection is closed, so
    // it cannot take the part for the whole.
    origin->Route("/cut.txt", "HTTP/1.1 200 OK\r\nContent-Length: 300000\r\n\r\n" + std::string(100000, 'c'), true);
    browser.Send(Request("GET", Url(kForeignHost, "/cut.txt")));
    // The proxy closes the browser connection before the announced length is reached, so the read
    // is expected to fail.
    EXPECT_THROW(browser.ReadResponse(), std::runtime_error);
}

TEST_F(PageProxy, RedirectsPassThroughAndEachHopIsClassifiedByItsOwnAddress) {
    UseRecordingHandler(std::string("MAIN"));
    const std::string redirect =
        CannedReply("HTTP/1.1 302 Found", {"Location: " + Url(kGameHost, "/main.pl")}, "moved");
    origin->Route("/enter.pl?login=1", redirect);
    origin->Route("/main.pl", CannedReply("HTTP/1.1 200 OK", {kHtmlType}, "main page"));
    origin->Route("/inf.pl?jump", CannedReply("HTTP/1.1 301 Moved", {"Location: /main.pl"}, "moved"));
    // The 302 answer is passed on unchanged, and the handler is not called for it.
    EXPECT_EQ(Exchange(Request("GET", Url(kGameHost, "/enter.pl?login=1"))), redirect);
    // A redirect from a page address is not a page either: the handler never sees it.
    EXPECT_EQ(BodyOf(Exchange(Request("GET", Url(kGameHost, "/inf.pl?jump")))), "moved");
    EXPECT_TRUE(PageCalls().empty());
    EXPECT_EQ(BodyOf(Exchange(Request("GET", Url(kGameHost, "/main.pl")))), "MAIN");
    ASSERT_EQ(PageCalls().size(), 1u);
    // The kind reported for /main.pl differs from the 16 seen for /inf.pl in the chunked test.
    EXPECT_EQ(PageCalls()[0].kind, 8);
}

TEST_F(PageProxy, HeadAndPostPassThrough) {
    UseRecordingHandler(std::string("NEW"));
    const std::string page = CannedReply("HTTP/1.1 200 OK", {kHtmlType}, kPage);
    origin->Route("/main.pl", page);
    origin->Route("/main.pl?post", CannedReply("HTTP/1.1 200 OK", {kHtmlType}, "posted"));
    // HEAD: the origin's header, no body, no handler call.
    EXPECT_EQ(Exchange(Request("HEAD", Url(kGameHost, "/main.pl")), true), HeadOf(page));
    EXPECT_TRUE(PageCalls().empty());
    // POST: the body reaches the origin intact; the answer is a page like any other.
    const std::string form = "login=\xcf\xe5\xf2\xff&pass=a%26b&x=\0y"s;
    EXPECT_EQ(BodyOf(Exchange(Request("POST", Url(kGameHost, "/main.pl?post"),
                                      "Content-Type: application/x-www-form-urlencoded\r\n", form))),
              "NEW");
    const auto seen = origin->Requests();
    // The HEAD reached the origin too, so seen[1] is the POST.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].target, "/main.pl?post");
    EXPECT_EQ(seen[1].body, form);
    // No Proxy-Connection field reaches the origin.
    EXPECT_EQ(seen[1].headers.count("proxy-connection"), 0u);
    // A client that waits for "100 Continue" before its body is told to go on.
    BrowserClient waiting(proxyPort);
    waiting.Send(Request("POST", Url(kGameHost, "/main.pl?post"), "Expect: 100-continue\r\n", std::string(5000, 'b')));
    // The proxy sends the interim 100 answer itself, and the final answer follows on the same
    // connection.
    EXPECT_EQ(waiting.ReadResponse(), "HTTP/1.1 100 Continue\r\n\r\n");
    EXPECT_EQ(BodyOf(waiting.ReadResponse()), "NEW");
    EXPECT_EQ(origin->Requests().back().body, std::string(5000, 'b'));
    // The proxy takes the Expect field for itself, so the origin never sees it.
    EXPECT_EQ(origin->Requests().back().headers.count("expect"), 0u);
}

TEST_F(PageProxy, TheOriginGetsTheBrowsersFieldsInOrderWithoutThoseOfItsConnection) {
    UseRecordingHandler(std::nullopt);
    origin->Route("/a.txt", CannedReply("HTTP/1.1 200 OK", {}, "a"));
    origin->Route("/main.pl", CannedReply("HTTP/1.1 200 OK", {kHtmlType}, "page"));
    const std::string foreign = Url(kForeignHost, "/a.txt");
    const std::string authority = foreign.substr(7, foreign.find('/', 7) - 7);
    struct Case {
        const char* what;
        std::string request;
        std::string method;
        std::vector<std::string> fields;
        std::string body;
    };
    // Each case lists the fields the origin must get, in order. Connection, the fields it names,
    // Proxy-Connection, TE and Keep-Alive are dropped. A page's Accept-Encoding lines are replaced
    // by one offer appended last. A missing Host is appended after the rest. A chunked body goes
    // on with Content-Length, and Expect is dropped.
    const std::vector<Case> cases = {
        {"fields of the connection and those it names are dropped",
         Request("GET", foreign,
                 "Connection: keep-alive, X-Secret\r\nX-Secret: 1\r\nProxy-Connection: keep-alive\r\n"
                 "TE: trailers\r\nKeep-Alive: 5\r\nAccept-Encoding: br\r\nUser-Agent: t\r\n"),
         "GET", {"Host: " + authority, "Accept-Encoding: br", "User-Agent: t"}, ""},
        {"a page is offered only codings the library can undo, once",
         Request("GET", Url(kGameHost, "/main.pl"), "Accept-Encoding: br\r\nUser-Agent: t\r\nAccept-Encoding: zstd\r\n"),
         "GET", {"Host: " + Url(kGameHost, "").substr(7), "User-Agent: t", "Accept-Encoding: gzip, deflate"}, ""},
        {"a request without Host gets the address's authority",
         "GET " + foreign + " HTTP/1.1\r\nUser-Agent: t\r\n\r\n", "GET", {"User-Agent: t", "Host: " + authority}, ""},
        {"a chunked body goes on with its length, Expect stays behind",
         "PUT " + foreign + " HTTP/1.1\r\nHost: " + authority +
             "\r\nExpect: 100-continue\r\nTransfer-Encoding: chunked\r\n\r\n" + Chunked({"ab", "cde"}),
         "PUT", {"Host: " + authority, "Content-Length: 5"}, "abcde"},
        {"an empty body with a length keeps it, an unknown method keeps its name",
         Request("PROPFIND", foreign, "Content-Length: 0\r\n"), "PROPFIND", {"Host: " + authority, "Content-Length: 0"},
         ""},
    };
    // Every case opens its own browser connection.
    for (const auto& c : cases) {
        BrowserClient browser(proxyPort);
        browser.Send(c.request);
        const std::string answer = browser.ReadResponse();
        // Checks the prefix: if the first answer is the interim 100 of the Expect case, the final
        // answer is read as well before the origin's record is checked.
        if (answer.rfind("HTTP/1.1 100", 0) == 0) browser.ReadResponse();
        const auto seen = origin->Requests();
        ASSERT_FALSE(seen.empty()) << c.what;
        EXPECT_EQ(seen.back().method, c.method) << c.what;
        EXPECT_EQ(seen.back().fields, c.fields) << c.what;
        EXPECT_EQ(seen.back().body, c.body) << c.what;
    }
}

TEST_F(PageProxy, KeepAliveReusesOneUpstreamConnectionAndRecoversWhenTheOriginCloses) {
    origin->Route("/a.txt", CannedReply("HTTP/1.1 200 OK", {}, "a"));
    origin->Route("/bye.txt", CannedReply("HTTP/1.1 200 OK", {"Connection: close"}, "bye"), true);
    BrowserClient browser(proxyPort);
    for (int i = 0; i < 3; ++i) {
        browser.Send(Request("GET", Url(kForeignHost, "/a.txt")));
        EXPECT_EQ(BodyOf(browser.ReadResponse()), "a");
    }
    // Three requests over one kept browser connection used a single origin connection.
    EXPECT_EQ(origin->Connections(), 1);
    browser.Send(Request("GET", Url(kForeignHost, "/bye.txt")));
    const std::string bye = browser.ReadResponse();
    EXPECT_EQ(BodyOf(bye), "bye");
    // The origin closed after "bye", but the proxy does not pass that close on. The next request
    // opens a new origin connection, which makes the count 2.
    EXPECT_EQ(HeadOf(bye).find("Connection: close"), std::string::npos);  // the browser's connection stays
    browser.Send(Request("GET", Url(kForeignHost, "/a.txt")));
    EXPECT_EQ(BodyOf(browser.ReadResponse()), "a");
    EXPECT_EQ(origin->Connections(), 2);
    // The browser may ask to close.
    browser.Send(Request("GET", Url(kForeignHost, "/a.txt"), "Connection: close\r\n"));
    // When the browser asks to close, the proxy says so in its answer and then closes the
    // connection.
    EXPECT_NE(HeadOf(browser.ReadResponse()).find("Connection: close\r\n"), std::string::npos);
    EXPECT_TRUE(browser.WaitClosed());
}

TEST_F(PageProxy, ConnectIsTunnelledUntouched) {
    origin->Route("/secret", CannedReply("HTTP/1.1 200 OK", {}, "through the tunnel"));
    BrowserClient browser(proxyPort);
    const std::string authority = std::string(kGameHost) + ":" + std::to_string(origin->Port());
    // The first bytes for the far end travel right behind the CONNECT.
    browser.Send("CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n\r\nGET /secret HTTP/1.1\r\nHost: x\r\n\r\n");
    // The tunnel's 200 answer has no length, so only its header is read.
    EXPECT_EQ(browser.ReadResponse(true), "HTTP/1.1 200 Connection established\r\n\r\n");
    EXPECT_EQ(browser.ReadResponse(), CannedReply("HTTP/1.1 200 OK", {}, "through the tunnel"));
    ASSERT_EQ(origin->Requests().size(), 1u);
    EXPECT_EQ(origin->Requests()[0].target, "/secret");
}

TEST_F(PageProxy, FailuresGetShortErrorAnswers) {
    // An address nobody listens on.
    int closedPort = 0;
    {
        // The server is destroyed at the end of this block, which leaves a port where nothing
        // listens any more.
        OriginServer gone;
        closedPort = gone.Port();
    }
    // Only the fixture's hosts resolve to the origin, so this name is mapped to the closed port.
    QV_SetResolveOverride("down.arenagame.com", closedPort, "127.0.0.1");
    const std::string down =
        Exchange(Request("GET", "http://down.arenagame.com:" + std::to_string(closedPort) + "/main.pl"));
    EXPECT_EQ(down.rfind("HTTP/1.1 502 Bad Gateway\r\n", 0), 0u) << down;

    struct Case {
        const char* name;
        std::string request;
    };
    // Each case must get 400: a request that cannot be parsed, one without an absolute address, a
    // non-http scheme, port 99999 above 65535, a 40000-byte Cookie field, and a CONNECT target
    // without a port.
    const Case bad[] = {
        {"garbage", "GARBAGE\r\n\r\n"},
        {"origin form", "GET /main.pl HTTP/1.1\r\nHost: " + std::string(kGameHost) + "\r\n\r\n"},
        {"other scheme", "GET ftp://" + std::string(kGameHost) + "/ HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"bad port", "GET http://" + std::string(kGameHost) + ":99999/ HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"oversized header", Request("GET", Url(kGameHost, "/main.pl"), "Cookie: " + std::string(40000, 'c') + "\r\n")},
        {"bad CONNECT", "CONNECT nowhere HTTP/1.1\r\nHost: nowhere\r\n\r\n"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        BrowserClient browser(proxyPort);
        browser.Send(c.request);
        const std::string got = browser.ReadResponse();
        EXPECT_EQ(got.rfind("HTTP/1.1 400 Bad Request\r\n", 0), 0u) << got;
        EXPECT_NE(HeadOf(got).find("Connection: close\r\n"), std::string::npos);
        // After a 400 the proxy announces the close and then closes the connection.
        EXPECT_TRUE(browser.WaitClosed());
    }
    // None of the refused requests reached the origin.
    EXPECT_TRUE(origin->Requests().empty());
}

TEST_F(PageProxy, AnOriginThatDiesInsideAPageGivesAnErrorNotHalfAPage) {
    UseRecordingHandler(std::string("NEW"));
    // 1000 bytes are announced, fewer are sent, and then the origin closes.
    origin->Route("/main.pl", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n<HTML>only a part", true);
    const std::string got = Exchange(Request("GET", Url(kGameHost, "/main.pl")));
    EXPECT_EQ(got.rfind("HTTP/1.1 502 Bad Gateway\r\n", 0), 0u) << got;
    // No part of the cut page reaches the browser, and the handler never sees it.
    EXPECT_EQ(got.find("only a part"), std::string::npos);
    EXPECT_TRUE(PageCalls().empty());
}

// Answers every page twice over, so each answer's size follows its page.
void DoublingHandler(int32_t, const char* text, char** result, int32_t* size) {
    // The answer is the page written twice, followed by a terminating NUL that the size leaves
    // out. Example: a 5-byte page "<eee>" is answered as "<eee><eee>" with size 10, so each served
    // Content-Length follows its own page.
    const size_t n = static_cast<size_t>(*size);
    int32_t total = static_cast<int32_t>(2 * n);
    char* block = QV_GetBuffer(&total);
    std::memcpy(block, text, n);
    std::memcpy(block + n, text, n);
    block[2 * n] = '\0';
    *result = block;
    *size = total;
}

TEST_F(PageProxy, PagesOfChangingSizesOverOneConnectionArriveWhole) {
    // Larger and smaller than the last one, larger than one read: reused storage of an earlier
    // page must never shorten, cut or leak into the next one.
    const size_t sizes[] = {10, 200000, 70000, 300000, 5, 150000};
    QV_SetHandler(&DoublingHandler);
    BrowserClient browser(proxyPort);
    for (size_t i = 0; i < std::size(sizes); ++i) {
        SCOPED_TRACE(sizes[i]);
        // Each iteration fills its page with its own letter ('a', 'b', ...) between '<' and '>',
        // so any byte left over from an earlier page shows up as a wrong letter.
        std::string page(sizes[i], static_cast<char>('a' + i));
        page.front() = '<';
        page.back() = '>';
        const std::string target = "/main.pl?n=" + std::to_string(i);
        // Some headers are larger than one read of the header.
        const std::string cookie = "Set-Cookie: s=" + std::string(i % 2 ? 20000 : 10, 'c');
        origin->Route(target, CannedReply("HTTP/1.1 200 OK", {kHtmlType, cookie}, page));
        browser.Send(Request("GET", Url(kGameHost, target)));
        const std::string got = browser.ReadResponse();
        // The origin's fields keep their order, and Content-Length is twice the page size, for
        // example 400000 for the 200000-byte page.
        EXPECT_EQ(HeadOf(got), "HTTP/1.1 200 OK\r\n" + kHtmlType + "\r\n" + cookie + "\r\nContent-Length: " +
                                   std::to_string(2 * page.size()) + "\r\n\r\n");
        EXPECT_TRUE(BodyOf(got) == page + page) << "body of " << BodyOf(got).size() << " bytes differs";
    }
    // Every page over the one kept upstream connection: each body was read to its exact end.
    EXPECT_EQ(origin->Connections(), 1);
    QV_SetHandler(nullptr);
}

TEST_F(PageProxy, AnswersLargerThanTheSocketsHoldReachABrowserThatReadsLate) {
    // The proxy must wait for room and go on where it stopped, in both directions.
    struct Case {
        const char* name;
        const char* host;
        std::string path;
        std::string body;      // what the origin answers
        std::string expected;  // what the browser gets
        std::string posted;    // a request body for the origin, if any
    };
    // A 3 MiB page that the doubling handler turns into a 6 MiB answer.
    std::string page(3 * 1024 * 1024, 'p');
    page.front() = '<';
    std::string file(6 * 1024 * 1024, 'f');
    // Every 4096th byte holds a digit: position 4096·k gets '0' + k % 10, so for k = 12 it is '2'.
    // A block that is dropped, repeated or moved changes the digit sequence.
    for (size_t i = 0; i < file.size(); i += 4096) file[i] = static_cast<char>('0' + i / 4096 % 10);
    const Case cases[] = {
        {"held page", kGameHost, "/main.pl?big", page, page + page, ""},
        {"passing file", kForeignHost, "/big.bin", file, file, ""},
        {"large post", kForeignHost, "/upload", "stored", "stored", file},
    };
    QV_SetHandler(&DoublingHandler);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        origin->Route(c.path, CannedReply("HTTP/1.1 200 OK", {kHtmlType}, c.body));
        BrowserClient browser(proxyPort);
        browser.Send(Request(c.posted.empty() ? "GET" : "POST", Url(c.host, c.path), "", c.posted));
        // Reading starts only after this pause, so the proxy's writes to the browser first run
        // into full socket buffers.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string got = BodyOf(browser.ReadResponse());
        EXPECT_TRUE(got == c.expected) << got.size() << " bytes instead of " << c.expected.size();
        if (!c.posted.empty()) {
            // For the upload, the 6 MiB request body must reach the origin whole.
            EXPECT_TRUE(origin->Requests().back().body == c.posted);
        }
    }
    QV_SetHandler(nullptr);
}

// The value the request check returns; nonzero refuses the request, as the 403 below shows.
unsigned char gRefuse = 0;
std::string gSeenCheck;
unsigned char RecordingRequestCheck(const char* method, const char* address, const char* body, int32_t size) {
    // The body is built from the given size rather than from a terminator, so the NUL in the
    // posted form is recorded.
    gSeenCheck = std::string(method) + " " + address + " " + std::string(body, static_cast<size_t>(size));
    return gRefuse;
}

TEST_F(PageProxy, BlockedHostsAndRefusedRequestsNeverReachTheNetwork) {
    origin->Route("/main.pl", CannedReply("HTTP/1.1 200 OK", {}, "page"));
    // The check sees the host normalised, also for an address without a path.
    BlockHost(kGameHost);
    // An absolute address with a port and no path at all; the check must still receive the bare
    // host name.
    const std::string noPath = "GET http://" + std::string(kGameHost) + ":" + std::to_string(origin->Port()) +
                               " HTTP/1.1\r\nHost: x\r\n\r\n";
    // Content-Length 14 counts "Host blocked." and its newline.
    EXPECT_EQ(Exchange(noPath), "HTTP/1.1 403 Forbidden\r\nContent-Type: text/plain; charset=utf-8\r\n"
                                "Content-Length: 14\r\n\r\nHost blocked.\n");
    // The check was called once, with the host name alone and no port.
    EXPECT_EQ(CheckedHosts(), (std::vector<std::string>{kGameHost}));
    EXPECT_EQ(Exchange(Request("GET", Url(kGameHost, "/main.pl"))).rfind("HTTP/1.1 403 Forbidden\r\n", 0), 0u);
    // Once another host is the blocked one, the game host gets through again.
    BlockHost("other.example");
    EXPECT_EQ(BodyOf(Exchange(Request("GET", Url(kGameHost, "/main.pl")))), "page");
    QV_SetBlockedHosts(nullptr);
    EXPECT_EQ(BodyOf(Exchange(Request("GET", Url(kGameHost, "/main.pl")))), "page");
    // Only the two allowed requests reached the origin; the two blocked ones did not.
    EXPECT_EQ(origin->Requests().size(), 2u);

    QV_SetRequestCheck(&RecordingRequestCheck);
    gRefuse = 1;
    const std::string refused = Exchange(Request("POST", Url(kGameHost, "/main.pl"), "", "cast=self&x=\0y"s));
    EXPECT_EQ(refused.rfind("HTTP/1.1 403 Forbidden\r\n", 0), 0u);
    // The check got the method, the absolute address and the whole body, NUL included.
    EXPECT_EQ(gSeenCheck, "POST " + Url(kGameHost, "/main.pl") + " cast=self&x=\0y"s);
    // The refused POST was never forwarded.
    EXPECT_EQ(origin->Requests().size(), 2u);
    gRefuse = 0;
    EXPECT_EQ(BodyOf(Exchange(Request("POST", Url(kGameHost, "/main.pl"), "", "cast=other"))), "page");
    EXPECT_EQ(origin->Requests().size(), 3u);
    QV_SetRequestCheck(nullptr);
}

std::mutex gLogMutex;
std::vector<std::string> gLogLines;
// Keeps every log line with its level in front; the mutex guards the list that the test body
// reads.
void RecordingLogLine(int32_t level, const char* message) {
    std::lock_guard lock(gLogMutex);
    gLogLines.push_back(std::to_string(level) + " " + message);
}
void ThrowingHandler(int32_t, const char*, char**, int32_t*) { throw std::runtime_error("handler broke"); }
// Throws a value that is not a std::exception, which the log reports as an unknown exception.
unsigned char ThrowingRequestCheck(const char*, const char*, const char*, int32_t) { throw 7; }

TEST_F(PageProxy, ACallbackThatThrowsIsLoggedAndThePageStillGoes) {
    // The callbacks are the program's: their failure costs the rewrite or the check, never the
    // page, and the program's log says which callback failed.
    origin->Route("/main.pl", CannedReply("HTTP/1.1 200 OK", {kHtmlType}, "<p>page</p>"));
    QV_SetLogLine(&RecordingLogLine);
    QV_SetHandler(&ThrowingHandler);
    QV_SetRequestCheck(&ThrowingRequestCheck);
    const std::string got = Exchange(Request("GET", Url(kGameHost, "/main.pl")));
    QV_SetRequestCheck(nullptr);
    QV_SetHandler(nullptr);
    QV_SetLogLine(nullptr);
    // Both callbacks threw, yet the origin's body is served unchanged.
    EXPECT_EQ(BodyOf(got), "<p>page</p>");
    std::lock_guard lock(gLogMutex);
    // The request check runs before the request goes out and the handler after the answer arrives,
    // which gives this order; both lines are at level 2.
    EXPECT_EQ(gLogLines, (std::vector<std::string>{"2 the request check: unknown exception",
                                                   "2 the page handler: handler broke"}));
}

TEST_F(PageProxy, UpstreamProxyGetsAbsoluteAddresses) {
    // The origin plays the upstream proxy: it sees the full address.
    origin->Route(Url(kForeignHost, "/via.txt"), CannedReply("HTTP/1.1 200 OK", {}, "via proxy"));
    // The origin itself is made the upstream proxy.
    QV_SetUpstreamProxy("127.0.0.1", origin->Port());
    EXPECT_EQ(BodyOf(Exchange(Request("GET", Url(kForeignHost, "/via.txt")))), "via proxy");
    QV_SetUpstreamProxy(nullptr, 0);
    ASSERT_EQ(origin->Requests().size(), 1u);
    EXPECT_EQ(origin->Requests()[0].target, Url(kForeignHost, "/via.txt"));
}

}  // namespace
}  // namespace qv::test
