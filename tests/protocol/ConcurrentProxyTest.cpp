// Many browser connections at once: pages for the handler, cached and passing images, plain
// files, each connection kept alive. Run under ThreadSanitizer too.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "protocol/ProxyFixture.h"
#include "vantwire.h"

namespace qv::test {
namespace {

using namespace std::string_literals;

// Appends a mark, so that a page mixed up with another one shows.
void MarkingHandler(int32_t, const char* text, char** result, int32_t* size) {
    // The result size is the text length plus the mark's 11 characters. For a 3006-byte page that
    // is 3017, which goes into total for QV_GetBuffer.
    static const char mark[] = "<!--seen-->";
    const size_t n = std::strlen(text);
    int32_t total = static_cast<int32_t>(n + sizeof mark - 1);
    char* block = QV_GetBuffer(&total);
    std::memcpy(block, text, n);
    // sizeof mark includes the terminator, which lands in the extra byte QV_GetBuffer provides
    // beyond total.
    std::memcpy(block + n, mark, sizeof mark);
    *result = block;
    *size = total;
}

// An empty subclass so that these tests get their own suite name over the shared proxy fixture.
class ConcurrentProxy : public ProxyFixture {};

// Each client uses one kept-alive connection and makes four requests per round: its own page, the
// shared image, its own image and a foreign file. Every answer is compared byte for byte with that
// client's expected body.
TEST_F(ConcurrentProxy, ThirtyTwoClientsGetTheirOwnAnswers) {
    constexpr int kClients = 32;
    constexpr int kRounds = 6;
    EnableCache();
    QV_SetHandler(&MarkingHandler);
    const std::string gif = "GIF89a-shared-image"s;
    origin->Route("/i/shared.gif", CannedReply("HTTP/1.1 200 OK", {"Content-Type: image/gif"}, gif));
    for (int c = 0; c < kClients; ++c) {
        origin->Route("/main.pl?c=" + std::to_string(c),
                      CannedReply("HTTP/1.1 200 OK", {"Content-Type: text/html"}, "page " + std::to_string(c) + std::string(3000, '.')));
        origin->Route("/i/own" + std::to_string(c) + ".gif",
                      CannedReply("HTTP/1.1 200 OK", {}, "GIF89a own " + std::to_string(c)));
        // The fill letter 'a' + c % 26 differs between neighbouring clients, so a file delivered
        // to the wrong client shows up as a mismatch.
        origin->Route("/file" + std::to_string(c), CannedReply("HTTP/1.1 200 OK", {}, std::string(20000, 'a' + c % 26)));
    }
    // An atomic counter because all client threads increment it. An exception counts as a single
    // failure and ends that client's remaining rounds.
    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            try {
                BrowserClient browser(proxyPort);
                const std::string id = std::to_string(c);
                for (int r = 0; r < kRounds; ++r) {
                    browser.Send(Request("GET", Url(kGameHost, "/main.pl?c=" + id)));
                    if (BodyOf(browser.ReadResponse()) != "page " + id + std::string(3000, '.') + "<!--seen-->") ++failures;
                    browser.Send(Request("GET", Url(kImageHost, "/i/shared.gif")));
                    if (BodyOf(browser.ReadResponse()) != gif) ++failures;
                    browser.Send(Request("GET", Url(kImageHost, "/i/own" + id + ".gif")));
                    if (BodyOf(browser.ReadResponse()) != "GIF89a own " + id) ++failures;
                    browser.Send(Request("GET", Url(kForeignHost, "/file" + id)));
                    if (BodyOf(browser.ReadResponse()) != std::string(20000, 'a' + c % 26)) ++failures;
                }
            } catch (const std::exception&) {
                ++failures;
            }
        });
    }
    // Settings change while the requests run.
    const unsigned char on = 1;
    // Setters run twenty times while the clients are active so that ThreadSanitizer can observe
    // the settings being written during requests. The values written match the current
    // configuration, so the answers should not change.
    for (int i = 0; i < 20; ++i) {
        QV_SetCacheEnabled(&on);
        QV_SetHandler(&MarkingHandler);
        QV_SetGameHosts(".arenagame.com", nullptr, nullptr);
        std::this_thread::yield();
    }
    for (auto& t : clients) t.join();
    EXPECT_EQ(failures.load(), 0);
    // Each client's own image went to the network once; the rest came from the cache.
    int ownImageFetches = 0;
    // 32 clients times 6 rounds ask for their own image 192 times. Only the first request per
    // client may reach the origin, giving 32 fetches; the shared image is not counted.
    for (const auto& seen : origin->Requests())
        if (seen.target.rfind("/i/own", 0) == 0) ++ownImageFetches;
    EXPECT_EQ(ownImageFetches, kClients);
}

}  // namespace
}  // namespace qv::test
