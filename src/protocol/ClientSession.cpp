/*
 * Serves one browser connection through a shared State that two coroutines started by Launch hold:
 * Serve reads requests in turn, and Watch closes sockets once the deadline passes. Each step calls
 * ExpiresAfter before it waits, which moves the deadline that Watch sleeps toward. Handle routes
 * each request. CONNECT becomes a tunnel, and non-absolute targets, hosts of this machine, blocked
 * hosts and refused requests get an error answer. Cached game images are answered from memory, and
 * the rest goes to Forward. While a page is held whole, a missed deadline costs only the upstream
 * socket.
 */
#include "protocol/ClientSession.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/AddressInfo.h"
#include "protocol/ClientSessionState.h"
#include "protocol/HostName.h"
#include "protocol/HttpHeads.h"
#include "protocol/Library.h"
#include "protocol/MachineAddresses.h"
#include "protocol/RequestTarget.h"
#include "protocol/WideText.h"

namespace qv::wire {

using namespace std::chrono_literals;

namespace {

// ServeCached places the length digits between kCachedImageStart and kCachedImageHeaders, then
// ends the head with either kCachedImageEnd or kCachedImageEndClosing.
constexpr std::string_view kCachedImageStart = "HTTP/1.1 200 OK\r\nContent-Length: ";
constexpr std::string_view kCachedImageHeaders =
    "\r\n"
    "Expires: Sat, 17 Jun 2020 07:41:30 GMT\r\n"
    "Last-Modified: Wed, 09 Mar 2005 15:56:12 GMT\r\n"
    "Content-Type: image/png\r\n";
constexpr std::string_view kCachedImageEnd = "\r\n";
constexpr std::string_view kCachedImageEndClosing = "Connection: close\r\n\r\n";

}  // namespace


// Both coroutines capture the shared State, so it lives until both end. A failed no_delay is
// ignored, but a failed switch to non-blocking drops the socket.
void ClientSession::Launch(tcp::socket socket, Library& library) {
    beast::error_code ec;
    socket.set_option(tcp::no_delay(true), ec);
    // Reads and writes are tried at once and wait only when the kernel says so.
    if (socket.non_blocking(true, ec); ec) return;
    auto state = std::make_shared<State>(std::move(socket), library);
    auto executor = state->client.get_executor();
    asio::co_spawn(
        executor,
        [state]() -> asio::awaitable<void> {
            try {
                co_await state->Serve();
            } catch (...) {
                // Whatever went wrong ends this connection only.
                state->library.LogSwallowed("a browser connection");
            }
            // finished is set before the cancel, so a woken Watch sees it and exits instead of
            // closing sockets a second time.
            state->finished = true;
            state->watchdog.cancel();
            beast::error_code ignored;
            state->client.shutdown(tcp::socket::shutdown_both, ignored);
            state->client.close(ignored);
            state->DropUpstream();
        },
        asio::detached);
    asio::co_spawn(executor, [state]() -> asio::awaitable<void> { co_await state->Watch(); }, asio::detached);
}

// The timer is re-armed from deadline on each round, so a deadline moved during the sleep takes
// effect on the next wake. A wake that comes early, from a cancel or a moved deadline, just loops.
asio::awaitable<void> ClientSession::State::Watch() {
    while (!finished) {
        watchdog.expires_at(deadline);
        beast::error_code ec;
        co_await watchdog.async_wait(Tok(ec));
        if (finished) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            // While a page is held, a missed deadline closes only the upstream socket. The pending
            // upstream read fails, and the browser connection gets kIoTimeout more to receive the
            // error answer.
            if (holding) {
                holding = false;
                beast::error_code ignored;
                if (upstream) upstream->close(ignored);
                ExpiresAfter(kIoTimeout);
                continue;
            }
            // Closing both sockets makes the pending operations in Serve fail, which ends it.
            CloseAll();
            break;
        }
    }
}

void ClientSession::State::CloseAll() {
    beast::error_code ignored;
    client.close(ignored);
    if (upstream) upstream->close(ignored);
}

// Clearing host and port makes Forward's reuse test fail. Clearing upstreamBuffer keeps leftover
// bytes of the old connection from being parsed as the next answer.
void ClientSession::State::DropUpstream() {
    if (upstream) {
        beast::error_code ignored;
        upstream->shutdown(tcp::socket::shutdown_both, ignored);
        upstream->close(ignored);
    }
    upstream.reset();
    upstreamHost.clear();
    upstreamPort = 0;
    upstreamBuffer.clear();
}

// A fresh parser is built per request, while clientBuffer keeps any bytes read past one request
// (pipelining) for the next.
asio::awaitable<void> ClientSession::State::Serve() {
    for (;;) {
        http::request_parser<http::string_body> parser;
        parser.header_limit(kMaxRequestHeader);
        parser.body_limit(kMaxRequestBody);
        beast::error_code ec;
        ExpiresAfter(kClientIdle);
        ec = co_await ReadHeaderNow(client, clientBuffer, parser, 64 * 1024, true);
        if (!ec && !parser.is_done()) {
            // A client that waits for leave to send its body gets it at once: the body is
            // read whole before anything goes upstream anyway.
            const auto expect = parser.get()[http::field::expect];
            if (IEquals(expect, "100-continue")) {
                static const std::string goOn = "HTTP/1.1 100 Continue\r\n\r\n";
                co_await asio::async_write(client, asio::buffer(goOn), Tok(ec));
            }
            if (!ec) co_await http::async_read(client, clientBuffer, parser, Tok(ec));
        }
        // A closed or timed-out connection ends silently, while a malformed or over-limit request
        // first gets a 400.
        if (ec) {
            if (IsSyntaxError(ec)) {
                co_await SendRaw(PlainAnswer(400, "Bad Request", "Malformed or oversized request.\n", false),
                                 false);
                co_await DrainAndClose();
            }
            co_return;
        }
        auto req = parser.release();
        // Handle answers false when the connection must end after this request.
        if (!co_await Handle(req)) co_return;
    }
}

// Closing with unread request bytes would reset the connection and could destroy the error
// answer before the browser reads it: finish sending, then swallow what is still coming.
asio::awaitable<void> ClientSession::State::DrainAndClose() {
    beast::error_code ec;
    // Sends FIN after the answer, then discards reads until error or end of stream, 1 MiB, or the
    // 2 s deadline. Bytes read into prepare() are never committed and are cleared each round.
    client.shutdown(tcp::socket::shutdown_send, ec);
    ExpiresAfter(2s);
    size_t swallowed = 0;
    while (!ec && swallowed < 1024 * 1024) {
        clientBuffer.clear();
        swallowed += co_await client.async_read_some(clientBuffer.prepare(16384), Tok(ec));
    }
}

asio::awaitable<bool> ClientSession::State::SendRaw(std::string text, bool keepAlive) {
    beast::error_code ec;
    ExpiresAfter(kIoTimeout);
    ec = co_await WriteNow(client, asio::buffer(text));
    // With keepAlive false the caller ends the connection even when the write succeeded.
    co_return !ec && keepAlive;
}

// Without a check nothing is blocked, and a check that throws is logged and treated as not
// blocked. The host goes to the check as NUL-terminated UTF-16.
bool ClientSession::State::HostBlocked(const std::string& normalizedHost) {
    BlockedHostCheck check = library.blockedHostCheck.load();
    if (!check) return false;
    const std::u16string host = Utf8ToUtf16(normalizedHost);
    try {
        return check(host.c_str()) != 0;
    } catch (...) {
        library.LogSwallowed("the blocked-host check");
        return false;
    }
}

// Same rules as HostBlocked. The body goes with an explicit length because it may hold NUL bytes.
bool ClientSession::State::Refused(const std::string& method, const std::string& address,
                                   const std::string& body) {
    RequestCheck check = library.requestCheck.load();
    if (!check) return false;
    try {
        return check(method.c_str(), address.c_str(), body.data(), static_cast<int32_t>(body.size())) != 0;
    } catch (...) {
        library.LogSwallowed("the request check");
        return false;
    }
}

asio::awaitable<bool> ClientSession::State::Handle(http::request<http::string_body>& req) {
    const bool keepAlive = req.keep_alive();
    if (req.method() == http::verb::connect) {
        co_await OpenTunnel(req);
        co_return false;
    }
    const std::string_view url = req.target();
    const std::optional<Target> target = ParseAbsoluteTarget(url);
    if (!target)
        co_return co_await SendRaw(
            PlainAnswer(400, "Bad Request", "Only absolute http:// addresses are proxied.\n", false), false);

    // The shared_ptr snapshot keeps these hosts alive for this request even if the library swaps
    // them meanwhile.
    const std::shared_ptr<const GameHosts> hostsNow = library.Hosts();
    const GameHosts& hosts = *hostsNow;
    AddressInfo info = ParseAddress(url, hosts);
    // The host that is checked and classified is the one connected to (normalised only once
    // when it is the authority the address was classified by, as it usually is).
    const std::string hostName = info.host == target->authority ? info.hostName : NormalizeHost(target->authority);
    // Like tunnels, plain requests reach this machine's services (the proxy itself, the
    // engine's debugging port) only when a resolve override names the host. Names are tested
    // again once resolved (Connect); with an upstream proxy this is the only test.
    if (!library.ResolveOverride(target->host, target->port) && MachineAddresses::NamesThisMachine(hostName))
        co_return co_await SendRaw(PlainAnswer(403, "Forbidden", "Request refused.\n", keepAlive), keepAlive);
    // When the connected host differs from the one the address was classified by, every flag is
    // cleared, so the request is neither cached nor held.
    if (info.hostName != hostName) {
        info.hostName = hostName;
        info.isGameHost = info.isImage = info.isPage = false;
    }
    const bool get = req.method() == http::verb::get;
    const bool head = req.method() == http::verb::head;

    std::string cacheKey;
    ImageCache& cache = library.Cache();
    if (info.isGameHost && info.isImage && cache.IsInUse()) {
        std::string key = CacheKeyOf(info);
        if (IsSafeCacheKey(key)) {
            if (get || head) {
                if (auto image = cache.Lookup(key)) co_return co_await ServeCached(std::move(image), head, keepAlive);
            }
            // Only GET records a key for storing the answer; HEAD may hit the cache but stores
            // nothing. A cache hit is answered before the blocked-host and request checks run.
            if (get) cacheKey = std::move(key);
        }
    }

    if (HostBlocked(HostOf(info)))
        co_return co_await SendRaw(PlainAnswer(403, "Forbidden", "Host blocked.\n", keepAlive), keepAlive);
    if (Refused(std::string(req.method_string()), std::string(url), req.body()))
        co_return co_await SendRaw(PlainAnswer(403, "Forbidden", "Request refused.\n", keepAlive), keepAlive);

    co_return co_await Forward(req, *target, RequestKindOf(info, hosts), cacheKey, keepAlive);
}

asio::awaitable<bool> ClientSession::State::ServeCached(std::shared_ptr<const std::string> image, bool head,
                                                        bool keepAlive) {
    // The answer is put together from fixed pieces and the image held in memory: nothing is
    // copied or allocated for it.
    char digits[24];
    // A 1234-byte image gives the four digits "1234", and 24 chars fit any 64-bit size.
    const auto end = std::to_chars(digits, digits + sizeof digits, image->size()).ptr;
    const std::array<asio::const_buffer, 5> buffers = {
        asio::buffer(kCachedImageStart), asio::buffer(digits, static_cast<size_t>(end - digits)),
        asio::buffer(kCachedImageHeaders), asio::buffer(keepAlive ? kCachedImageEnd : kCachedImageEndClosing),
        head ? asio::const_buffer() : asio::buffer(*image)};
    ExpiresAfter(kIoTimeout);
    const beast::error_code ec = co_await WriteNow(client, buffers);
    co_return !ec && keepAlive;
}

}  // namespace qv::wire
