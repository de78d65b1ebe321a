// Beast speaks std::string_view like the rest of this library.
#define BOOST_BEAST_USE_STD_STRING_VIEW 1

#include "protocol/ClientSession.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/AddressInfo.h"
#include "protocol/BodyDecoder.h"
#include "protocol/HostName.h"
#include "protocol/Library.h"
#include "protocol/RequestTarget.h"
#include "protocol/SpareBlocks.h"
#include "protocol/WideText.h"

namespace qv::wire {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

namespace {

// Limits that keep one misbehaving peer from holding memory or a connection for ever.
constexpr size_t kMaxRequestHeader = 32 * 1024;
constexpr uint64_t kMaxRequestBody = 16 * 1024 * 1024;
constexpr size_t kMaxResponseHeader = 64 * 1024;
constexpr auto kClientIdle = 60s;      // waiting for (the rest of) the browser's next request
constexpr auto kConnectTimeout = 10s;  // resolving and connecting upstream
constexpr auto kIoTimeout = 120s;      // one read or write that makes no progress
constexpr auto kTunnelIdle = 300s;     // a CONNECT tunnel with no traffic either way
constexpr size_t kRelayChunk = 64 * 1024;
// An answer's header comes with what fits of the body; a held page reads the rest straight into
// its own storage, so the part that passes through the parser's buffer is kept small.
constexpr size_t kAnswerHeaderRead = 8 * 1024;
constexpr size_t kMaxImageCopy = 16 * 1024 * 1024;
constexpr size_t kKeptPageCapacity = 4 * 1024 * 1024;  // larger page storage is given back
// Answers have no size limit (boost::none misbehaves as a limit in this Beast version).
constexpr uint64_t kNoBodyLimit = std::numeric_limits<uint64_t>::max();

constexpr const char* kCachedImageHeaders =
    "Expires: Sat, 17 Jun 2020 07:41:30 GMT\r\n"
    "Last-Modified: Wed, 09 Mar 2005 15:56:12 GMT\r\n"
    "Content-Type: image/png\r\n";

auto Tok(beast::error_code& ec) { return asio::redirect_error(asio::use_awaitable, ec); }

bool IEquals(beast::string_view a, beast::string_view b) { return beast::iequals(a, b); }

// Fields that belong to one connection, plus those the Connection field names.
constexpr std::array<std::string_view, 8> kHopByHop = {"connection", "proxy-connection", "keep-alive", "te",
                                                       "trailer", "upgrade", "proxy-authorization",
                                                       "proxy-authenticate"};

std::vector<std::string_view> ConnectionTokens(const http::fields& fields) {
    std::vector<std::string_view> names;
    for (auto field : {http::field::connection, http::field::proxy_connection}) {
        for (auto it = fields.find(field); it != fields.end() && it->name() == field; ++it) {
            for (auto token : http::token_list{it->value()}) names.push_back(token);
        }
    }
    return names;
}

bool IsHopByHop(std::string_view name, const std::vector<std::string_view>& tokens) {
    return std::any_of(kHopByHop.begin(), kHopByHop.end(), [&](std::string_view n) { return IEquals(name, n); }) ||
           std::any_of(tokens.begin(), tokens.end(), [&](std::string_view n) { return IEquals(name, n); });
}

std::string PlainAnswer(int status, std::string_view reason, std::string_view text, bool keepAlive) {
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
                      "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                      std::to_string(text.size()) + "\r\n";
    if (!keepAlive) out += "Connection: close\r\n";
    out += "\r\n";
    out += text;
    return out;
}

// Removes every NUL byte of data[0, size) and answers the new size; pages rarely hold one, so
// the common case is a single scan.
size_t StripNul(char* data, size_t size) {
    char* first = static_cast<char*>(std::memchr(data, '\0', size));
    if (!first) return size;
    char* out = first;
    const char* end = data + size;
    for (const char* in = first; in < end;) {
        const char* nul = static_cast<const char*>(std::memchr(in, '\0', static_cast<size_t>(end - in)));
        const char* stop = nul ? nul : end;
        std::memmove(out, in, static_cast<size_t>(stop - in));
        out += stop - in;
        in = nul ? nul + 1 : end;
    }
    return static_cast<size_t>(out - data);
}

// Storage of a held page that the parser writes into directly (no zero-filling, no second
// copy), kept by the connection between requests.
struct PageStore {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    size_t capacity = 0;

    char* Prepare(size_t n, size_t limit = std::numeric_limits<size_t>::max()) {
        if (capacity - size < n) {
            // Doubling, but never past the limit of a held page (when the request fits in it).
            const size_t grown = std::max(size + n, std::min(capacity * 2, limit));
            auto larger = std::make_unique_for_overwrite<char[]>(grown);
            if (size) std::memcpy(larger.get(), bytes.get(), size);
            bytes = std::move(larger);
            capacity = grown;
        }
        return bytes.get() + size;
    }
    void Assign(std::string_view text) {
        size = 0;
        std::memcpy(Prepare(text.size() + 1), text.data(), text.size());
        size = text.size();
    }
    const char* CString() {
        *Prepare(1) = '\0';
        return bytes.get();
    }
    std::string_view View() const { return {bytes.get(), size}; }
    void Trim(size_t keep) {
        if (capacity > keep) *this = PageStore();
    }
};

bool WouldBlock(const beast::error_code& ec) {
    return ec == asio::error::would_block || ec == asio::error::try_again;
}

// The sockets are non-blocking: what the kernel takes at once is written without a trip through
// the event loop, and a large answer goes in one call (asio's own writes stop at 64 KB a call).
// When the kernel is full the rest goes through the loop as a write, not as a wait for
// writability: asio re-registers the socket with the kernel for every wait, never for a write.
template <class Buffers>
asio::awaitable<beast::error_code> WriteNow(tcp::socket& socket, const Buffers& buffers) {
    beast::buffers_suffix<Buffers> rest(buffers);
    beast::error_code ec;
    while (beast::buffer_bytes(rest) > 0) {
        size_t n = socket.write_some(rest, ec);
        if (WouldBlock(ec)) {
            ec = {};
            n = co_await socket.async_write_some(rest, Tok(ec));
        }
        if (ec) co_return ec;
        rest.consume(n);
    }
    co_return ec;
}

// WriteNow for a message serializer; ends with need_buffer when a buffer body wants its next piece.
template <class Serializer>
asio::awaitable<beast::error_code> WriteMessageNow(tcp::socket& socket, Serializer& sr) {
    beast::error_code ec;
    while (!sr.is_done()) {
        size_t sent = 0;
        sr.next(ec, [&](beast::error_code& e, const auto& buffers) { sent = socket.write_some(buffers, e); });
        if (WouldBlock(ec)) {
            co_await socket.async_wait(tcp::socket::wait_write, Tok(ec));
            if (ec) co_return ec;
            continue;
        }
        if (ec) co_return ec;
        sr.consume(sent);
    }
    co_return ec;
}

// Beast's read_some for a parser, the read likewise tried at once: input the parser can use goes
// in until it wants more, which is then read, waiting only when nothing has arrived. The wait is
// a read through the event loop (a wait for readability would re-register the socket with the
// kernel each time). waitFirst skips the first try where nothing can have arrived yet (the
// request has only just gone out, or the answer to the last one).
template <bool isRequest>
asio::awaitable<beast::error_code> ReadSomeNow(tcp::socket& socket, beast::flat_buffer& buffer,
                                               http::basic_parser<isRequest>& parser, size_t maxRead = 64 * 1024,
                                               bool waitFirst = false) {
    beast::error_code ec;
    bool parse = buffer.size() > 0;
    waitFirst = waitFirst && !parse;
    for (;;) {
        if (parse) {
            buffer.consume(parser.put(buffer.data(), ec));
            if (ec != http::error::need_more) co_return ec;
            ec = {};
        }
        const size_t size = beast::read_size(buffer, maxRead);
        if (size == 0) co_return beast::error_code(http::error::buffer_overflow);
        size_t n = 0;
        if (!waitFirst) n = socket.read_some(buffer.prepare(size), ec);
        if (waitFirst || WouldBlock(ec)) {
            ec = {};
            n = co_await socket.async_read_some(buffer.prepare(size), Tok(ec));
        }
        waitFirst = false;
        if (ec == asio::error::eof) {
            if (!parser.got_some()) co_return beast::error_code(http::error::end_of_stream);
            ec = {};
            parser.put_eof(ec);
            co_return ec;
        }
        if (ec) co_return ec;
        buffer.commit(n);
        parse = true;
    }
}

template <bool isRequest>
asio::awaitable<beast::error_code> ReadHeaderNow(tcp::socket& socket, beast::flat_buffer& buffer,
                                                 http::basic_parser<isRequest>& parser, size_t maxRead = 64 * 1024,
                                                 bool waitFirst = false) {
    beast::error_code ec;
    while (!ec && !parser.is_header_done()) {
        ec = co_await ReadSomeNow(socket, buffer, parser, maxRead, waitFirst);
        waitFirst = false;
    }
    co_return ec;
}

bool IsSyntaxError(const beast::error_code& ec) {
    if (ec.category() != http::make_error_code(http::error::bad_method).category()) return false;
    return ec != http::error::end_of_stream && ec != http::error::partial_message;
}

// Both directions of a CONNECT tunnel, on the connection's strand.
struct Tunnel {
    Tunnel(tcp::socket a, tcp::socket b)
        : browser(std::move(a)), remote(std::move(b)), watchdog(browser.get_executor()) {}
    tcp::socket browser;
    tcp::socket remote;
    asio::steady_timer watchdog;
    std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
    int running = 2;

    void CloseBoth() {
        beast::error_code ec;
        browser.close(ec);
        remote.close(ec);
        watchdog.cancel();
    }
};

asio::awaitable<void> Pump(std::shared_ptr<Tunnel> t, tcp::socket& from, tcp::socket& to) {
    std::vector<char> buf(kRelayChunk);
    for (;;) {
        beast::error_code ec;
        const size_t n = co_await from.async_read_some(asio::buffer(buf), Tok(ec));
        if (ec) {
            if (ec == asio::error::eof) {
                beast::error_code ignored;
                to.shutdown(tcp::socket::shutdown_send, ignored);
            } else {
                t->CloseBoth();
            }
            break;
        }
        t->lastActivity = std::chrono::steady_clock::now();
        co_await asio::async_write(to, asio::buffer(buf.data(), n), Tok(ec));
        if (ec) {
            t->CloseBoth();
            break;
        }
    }
    if (--t->running == 0) t->CloseBoth();
}

asio::awaitable<void> WatchTunnel(std::shared_ptr<Tunnel> t) {
    while (t->running > 0) {
        t->watchdog.expires_at(t->lastActivity + kTunnelIdle);
        beast::error_code ec;
        co_await t->watchdog.async_wait(Tok(ec));
        if (t->running == 0) break;
        if (std::chrono::steady_clock::now() - t->lastActivity >= kTunnelIdle) {
            t->CloseBoth();
            break;
        }
    }
}

}  // namespace

struct ClientSession::State {
    State(tcp::socket socket, Library& lib)
        : library(lib), client(std::move(socket)), watchdog(client.get_executor()) {
        // Beast reads as much as the buffer holds: a roomy buffer means few, large reads.
        clientBuffer.reserve(16 * 1024);
        upstreamBuffer.reserve(kRelayChunk);
    }

    Library& library;
    tcp::socket client;
    beast::flat_buffer clientBuffer;
    std::unique_ptr<tcp::socket> upstream;  // kept between requests for reuse
    std::string upstreamKey;                       // "host:port" it is connected to
    beast::flat_buffer upstreamBuffer;
    std::vector<char> relay = std::vector<char>(kRelayChunk);
    PageStore page;  // the held page being received
    // One deadline for whatever the connection waits for now (the browser or the origin); the
    // watchdog closes both sockets when it passes. Moving it costs no timer operation.
    asio::steady_timer watchdog;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + kClientIdle;
    bool finished = false;
    // While a page is held, no deadline goes past holdDeadline; when that passes, only the
    // origin's side is closed, so the browser still gets its error answer.
    bool holding = false;
    std::chrono::steady_clock::time_point holdDeadline;

    void ExpiresAfter(std::chrono::steady_clock::duration d) {
        deadline = std::chrono::steady_clock::now() + d;
        if (holding && holdDeadline < deadline) deadline = holdDeadline;
    }
    asio::awaitable<void> Watch();
    void CloseAll();

    asio::awaitable<void> Serve();
    asio::awaitable<bool> Handle(http::request<http::string_body>& req);
    asio::awaitable<bool> SendRaw(std::string text, bool keepAlive);
    asio::awaitable<bool> ServeCached(std::shared_ptr<const std::string> image, bool head, bool keepAlive);
    asio::awaitable<bool> Forward(http::request<http::string_body>& req, const Target& target, int kind,
                                  const std::string& cacheKey, bool keepAlive);
    asio::awaitable<bool> RelayHeld(http::response_parser<http::buffer_body>& rp, int kind,
                                    bool keepAlive);
    asio::awaitable<bool> RelayStream(http::response_parser<http::buffer_body>& rp, bool bodyless,
                                      const std::string& cacheKey, int requestVersion, bool keepAlive);
    asio::awaitable<void> OpenTunnel(http::request<http::string_body>& req);
    asio::awaitable<beast::error_code> Connect(const std::string& host, int port, bool refuseLoopback = false);
    bool HostBlocked(const std::string& normalizedHost);
    asio::awaitable<void> DrainAndClose();
    void DropUpstream();
    bool Refused(const std::string& method, const std::string& address, const std::string& body);
};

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

asio::awaitable<void> ClientSession::State::Watch() {
    while (!finished) {
        watchdog.expires_at(deadline);
        beast::error_code ec;
        co_await watchdog.async_wait(Tok(ec));
        if (finished) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            if (holding) {
                holding = false;
                beast::error_code ignored;
                if (upstream) upstream->close(ignored);
                ExpiresAfter(kIoTimeout);
                continue;
            }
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

void ClientSession::State::DropUpstream() {
    if (upstream) {
        beast::error_code ignored;
        upstream->shutdown(tcp::socket::shutdown_both, ignored);
        upstream->close(ignored);
    }
    upstream.reset();
    upstreamKey.clear();
    upstreamBuffer.clear();
}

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
        if (ec) {
            if (IsSyntaxError(ec)) {
                co_await SendRaw(PlainAnswer(400, "Bad Request", "Malformed or oversized request.\n", false),
                                 false);
                co_await DrainAndClose();
            }
            co_return;
        }
        auto req = parser.release();
        if (!co_await Handle(req)) co_return;
    }
}

// Closing with unread request bytes would reset the connection and could destroy the error
// answer before the browser reads it: finish sending, then swallow what is still coming.
asio::awaitable<void> ClientSession::State::DrainAndClose() {
    beast::error_code ec;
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
    co_return !ec && keepAlive;
}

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
    const std::string url(req.target());
    const std::optional<Target> target = ParseAbsoluteTarget(url);
    if (!target)
        co_return co_await SendRaw(
            PlainAnswer(400, "Bad Request", "Only absolute http:// addresses are proxied.\n", false), false);

    const std::shared_ptr<const GameHosts> hostsNow = library.Hosts();
    const GameHosts& hosts = *hostsNow;
    AddressInfo info = ParseAddress(url, hosts);
    // The host that is checked and classified is the one connected to.
    const std::string hostName = NormalizeHost(target->authority);
    // Like tunnels, plain requests reach this machine's services (the proxy itself, the
    // engine's debugging port) only when a resolve override names the host.
    if (IsLoopbackHostName(hostName) && !library.ResolveOverride(target->host, target->port))
        co_return co_await SendRaw(PlainAnswer(403, "Forbidden", "Request refused.\n", keepAlive), keepAlive);
    if (info.hostName != hostName) {
        info.hostName = hostName;
        info.isGameHost = info.isImage = info.isPage = false;
    }
    const bool get = req.method() == http::verb::get;
    const bool head = req.method() == http::verb::head;

    std::string cacheKey;
    ImageCache& cache = library.Cache();
    if (info.isGameHost && info.isImage && cache.IsInUse()) {
        const std::string key = CacheKeyOf(info);
        if (IsSafeCacheKey(key)) {
            if (get || head) {
                if (auto image = cache.Lookup(key)) co_return co_await ServeCached(std::move(image), head, keepAlive);
            }
            if (get) cacheKey = key;
        }
    }

    if (HostBlocked(HostOf(info)))
        co_return co_await SendRaw(PlainAnswer(403, "Forbidden", "Host blocked.\n", keepAlive), keepAlive);
    if (Refused(std::string(req.method_string()), url, req.body()))
        co_return co_await SendRaw(PlainAnswer(403, "Forbidden", "Request refused.\n", keepAlive), keepAlive);

    co_return co_await Forward(req, *target, RequestKindOf(info, hosts), cacheKey, keepAlive);
}

asio::awaitable<bool> ClientSession::State::ServeCached(std::shared_ptr<const std::string> image, bool head,
                                                        bool keepAlive) {
    std::string header;
    header.reserve(256);
    header.append("HTTP/1.1 200 OK\r\nContent-Length: ").append(std::to_string(image->size())).append("\r\n");
    header.append(kCachedImageHeaders);
    if (!keepAlive) header.append("Connection: close\r\n");
    header.append("\r\n");
    std::array<asio::const_buffer, 2> buffers = {asio::buffer(header),
                                                 head ? asio::const_buffer() : asio::buffer(*image)};
    ExpiresAfter(kIoTimeout);
    const beast::error_code ec = co_await WriteNow(client, buffers);
    co_return !ec && keepAlive;
}

asio::awaitable<beast::error_code> ClientSession::State::Connect(const std::string& host, int port,
                                                                bool refuseLoopback) {
    DropUpstream();
    const std::string address = library.ResolveOverride(host, port).value_or(host);
    beast::error_code ec;
    tcp::resolver resolver(client.get_executor());
    auto results = co_await resolver.async_resolve(address, std::to_string(port), Tok(ec));
    if (ec) co_return ec;
    if (refuseLoopback) {
        // A name may resolve to this machine (the proxy itself among others).
        for (const auto& entry : results) {
            const auto a = entry.endpoint().address();
            if (a.is_loopback() || a.is_unspecified() ||
                (a.is_v6() && a.to_v6().is_v4_mapped() &&
                 asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6()).is_loopback()))
                co_return beast::error_code(asio::error::access_denied);
        }
    }
    auto stream = std::make_unique<tcp::socket>(client.get_executor());
    ExpiresAfter(kConnectTimeout);
    co_await asio::async_connect(*stream, results, Tok(ec));
    if (ec) co_return ec;
    beast::error_code ignored;
    stream->set_option(tcp::no_delay(true), ignored);
    stream->non_blocking(true, ec);
    if (ec) co_return ec;
    upstream = std::move(stream);
    upstreamKey = host + ":" + std::to_string(port);
    co_return beast::error_code{};
}

asio::awaitable<bool> ClientSession::State::Forward(http::request<http::string_body>& req, const Target& target,
                                                    int kind, const std::string& cacheKey, bool keepAlive) {
    const UpstreamProxy proxy = library.Upstream();
    const bool viaProxy = !proxy.host.empty();
    const std::string connectHost = viaProxy ? proxy.host : target.host;
    const int connectPort = viaProxy ? proxy.port : target.port;
    const std::string connectKey = connectHost + ":" + std::to_string(connectPort);

    http::request<http::string_body> up{req.method(), viaProxy ? std::string(req.target()) : target.originForm, 11};
    if (req.method() == http::verb::unknown) up.method_string(req.method_string());
    const auto tokens = ConnectionTokens(req.base());
    for (const auto& f : req.base()) {
        if (IsHopByHop(f.name_string(), tokens) || f.name() == http::field::transfer_encoding ||
            f.name() == http::field::content_length || f.name() == http::field::expect)
            continue;
        up.insert(f.name_string(), f.value());
    }
    if (up.find(http::field::host) == up.end()) up.set(http::field::host, target.authority);
    // A held page must come back in a coding this library can undo.
    if (kind >= 0 && up.find(http::field::accept_encoding) != up.end())
        up.set(http::field::accept_encoding, "gzip, deflate");
    up.body() = std::move(req.body());
    if (!up.body().empty() || req.has_content_length() || req.chunked()) up.content_length(up.body().size());
    up.keep_alive(true);

    const bool head = req.method() == http::verb::head;
    std::optional<http::response_parser<http::buffer_body>> rp;
    for (int attempt = 0;; ++attempt) {
        const bool reused = upstream && upstreamKey == connectKey;
        beast::error_code ec;
        if (!reused) {
            // A name that resolves to this machine is refused as a loopback address is.
            ec = co_await Connect(connectHost, connectPort,
                                  !viaProxy && !library.ResolveOverride(target.host, target.port));
            if (ec == asio::error::access_denied) {
                DropUpstream();
                co_return co_await SendRaw(PlainAnswer(403, "Forbidden", "Request refused.\n", keepAlive), keepAlive);
            }
            if (ec) {
                DropUpstream();
                co_return co_await SendRaw(
                    PlainAnswer(502, "Bad Gateway", "Cannot reach " + connectKey + ".\n", keepAlive), keepAlive);
            }
        }
        ExpiresAfter(kIoTimeout);
        http::request_serializer<http::string_body> sr{up};
        ec = co_await WriteMessageNow(*upstream, sr);
        if (!ec) {
            rp.emplace();
            rp->header_limit(kMaxResponseHeader);
            rp->body_limit(kNoBodyLimit);
            if (head) rp->skip(true);
            ec = co_await ReadHeaderNow(*upstream, upstreamBuffer, *rp, kAnswerHeaderRead, true);
            // Interim answers (100 Continue, 103) are not passed on.
            while (!ec && rp->get().result_int() / 100 == 1 && rp->get().result_int() != 101) {
                rp.emplace();
                rp->header_limit(kMaxResponseHeader);
                rp->body_limit(kNoBodyLimit);
                if (head) rp->skip(true);
                ec = co_await ReadHeaderNow(*upstream, upstreamBuffer, *rp, kAnswerHeaderRead);
            }
        }
        if (!ec) break;
        DropUpstream();
        // A kept connection the origin closed meanwhile: try once on a fresh one.
        if (reused && attempt == 0) continue;
        co_return co_await SendRaw(
            PlainAnswer(502, "Bad Gateway", "Cannot reach " + connectKey + ".\n", keepAlive), keepAlive);
    }

    const unsigned status = rp->get().result_int();
    if (status < 100 || status > 599) {
        // No browser can read such a status line; the answer is not passed on.
        DropUpstream();
        co_return co_await SendRaw(PlainAnswer(502, "Bad Gateway", "The origin answered with an invalid status.\n", keepAlive),
                                   keepAlive);
    }
    const bool bodyless = head || status / 100 == 1 || status == 204 || status == 304;
    // A page announced larger than may be held passes through unchanged, without the handler.
    const auto announced = rp->content_length();
    const bool tooLarge = announced && *announced > static_cast<uint64_t>(library.maxPageBytes.load());
    if (kind >= 0 && !bodyless && status / 100 != 3 && !tooLarge) co_return co_await RelayHeld(*rp, kind, keepAlive);
    co_return co_await RelayStream(*rp, bodyless, cacheKey, req.version(), keepAlive);
}

asio::awaitable<bool> ClientSession::State::RelayHeld(http::response_parser<http::buffer_body>& rp, int kind,
                                                      bool keepAlive) {
    const size_t maxBytes = static_cast<size_t>(std::max<int64_t>(library.maxPageBytes.load(), 1));
    // The whole page must arrive within its time, however slowly each piece trickles in.
    holding = true;
    holdDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(library.maxPageSeconds.load());
    // The watchdog sleeps until the deadline it last saw: wake it to see the earlier one, unless
    // it wakes before that anyway (the usual case: the hold time is no shorter than a read's).
    ExpiresAfter(kIoTimeout);
    if (watchdog.expiry() > holdDeadline) watchdog.cancel();
    struct HoldEnd {
        State& s;
        ~HoldEnd() { s.holding = false; }
    } holdEnd{*this};
    auto incomplete = [&]() -> asio::awaitable<bool> {
        // Nothing has reached the browser yet: it gets an error, never half a page.
        DropUpstream();
        holding = false;
        co_return co_await SendRaw(PlainAnswer(502, "Bad Gateway", "The page arrived incomplete.\n", false), false);
    };

    // The connection keeps its page storage between requests: no fresh large block per page.
    page.size = 0;
    const auto length = rp.content_length();
    if (length) page.Prepare(static_cast<size_t>(std::min<uint64_t>(*length, maxBytes)) + 1);
    beast::error_code ec;
    const bool direct = length && !rp.chunked() && *length < page.capacity;
    if (direct) {
        // A body of known length goes straight from the socket into the page: no pass through
        // the parser's buffer, and each read takes all that has arrived.
        const size_t total = static_cast<size_t>(*length);
        const size_t buffered = std::min(total, upstreamBuffer.size());
        asio::buffer_copy(asio::buffer(page.bytes.get(), buffered), upstreamBuffer.data());
        upstreamBuffer.consume(buffered);
        page.size = buffered;
        while (page.size < total) {
            const auto room = asio::buffer(page.bytes.get() + page.size, total - page.size);
            size_t n = upstream->read_some(room, ec);
            if (WouldBlock(ec)) {
                ExpiresAfter(kIoTimeout);
                ec = {};
                n = co_await upstream->async_read_some(room, Tok(ec));
            }
            if (ec) co_return co_await incomplete();
            page.size += n;
        }
    }
    while (!direct && !rp.is_done()) {
        // A body of unknown length that outgrows the limit cannot be passed on any more.
        if (page.size >= maxBytes) co_return co_await incomplete();
        // Whatever room is left (the whole announced length was reserved), else a new chunk.
        if (page.capacity - page.size < 4096) page.Prepare(std::min(kRelayChunk, maxBytes + 1 - page.size), maxBytes + 1);
        const size_t room = std::min(page.capacity - page.size, maxBytes + 1 - page.size);
        rp.get().body().data = page.bytes.get() + page.size;
        rp.get().body().size = room;
        ExpiresAfter(kIoTimeout);
        co_await http::async_read(*upstream, upstreamBuffer, rp, Tok(ec));
        if (ec == http::error::need_buffer) ec = {};
        if (ec) co_return co_await incomplete();
        page.size += room - rp.get().body().size;
    }
    holding = false;
    library.NotePageBytes(static_cast<int64_t>(page.capacity));
    const bool upstreamKeep = rp.keep_alive();
    auto& res = rp.get();

    bool decoded = true;
    const std::string coding(res[http::field::content_encoding]);
    if (!BodyDecoder::IsIdentity(coding)) {
        // Unpacked no further than the limit: a page that unpacks to more is served as received.
        if (auto plain = BodyDecoder::Decode(coding, page.View(), maxBytes)) {
            page.Assign(*plain);
            library.NotePageBytes(static_cast<int64_t>(page.capacity + plain->capacity()));
            res.erase(http::field::content_encoding);
        } else {
            decoded = false;  // served as received; the handler cannot read it
        }
    }
    // The handler's block is served as it is and, once written, kept for the next page.
    std::unique_ptr<char, decltype(&SpareBlocks::GiveBack)> block(nullptr, &SpareBlocks::GiveBack);
    std::string_view text = page.View();
    if (PageHandler handler = library.pageHandler.load(); handler && decoded) {
        page.size = StripNul(page.bytes.get(), page.size);
        text = page.View();
        char* result = nullptr;
        int32_t size = static_cast<int32_t>(page.size);
        try {
            handler(kind, page.CString(), &result, &size);
        } catch (...) {
            library.LogSwallowed("the page handler");
            size = 0;
        }
        if (size > 0 && result) {
            block.reset(result);
            text = std::string_view(result, static_cast<size_t>(size));
        }
    }

    std::string head = "HTTP/1.1 " + std::to_string(res.result_int()) + " ";
    head += res.reason().empty() ? std::string_view(http::obsolete_reason(res.result())) : res.reason();
    head += "\r\n";
    const auto tokens = ConnectionTokens(res.base());
    for (const auto& f : res.base()) {
        if (IsHopByHop(f.name_string(), tokens) || f.name() == http::field::transfer_encoding ||
            f.name() == http::field::content_length)
            continue;
        head.append(f.name_string()).append(": ").append(f.value()).append("\r\n");
    }
    head += "Content-Length: " + std::to_string(text.size()) + "\r\n";
    if (!keepAlive) head += "Connection: close\r\n";
    head += "\r\n";
    if (!upstreamKeep) DropUpstream();
    ExpiresAfter(kIoTimeout);
    const std::array<asio::const_buffer, 2> buffers = {asio::buffer(head), asio::buffer(text.data(), text.size())};
    ec = co_await WriteNow(client, buffers);
    page.Trim(kKeptPageCapacity);
    co_return !ec && keepAlive;
}

asio::awaitable<bool> ClientSession::State::RelayStream(http::response_parser<http::buffer_body>& rp,
                                                        bool bodyless, const std::string& cacheKey,
                                                        int requestVersion, bool keepAlive) {
    auto& res = rp.get();
    const unsigned status = res.result_int();
    // Names first: erasing invalidates the views into the Connection field.
    std::vector<std::string> drop;
    const auto tokens = ConnectionTokens(res.base());
    for (const auto& f : res.base())
        if (IsHopByHop(f.name_string(), tokens)) drop.emplace_back(f.name_string());
    for (const auto& name : drop) res.erase(name);
    if (!bodyless && !rp.is_done() && !rp.chunked() && !rp.content_length()) {
        // The body ends when the origin closes: re-frame it so the browser connection can stay.
        if (requestVersion >= 11)
            res.chunked(true);
        else
            keepAlive = false;
    }
    res.version(11);
    res.keep_alive(keepAlive);

    beast::error_code ec;
    http::serializer<false, http::buffer_body> sr{res};
    if (bodyless) {
        ExpiresAfter(kIoTimeout);
        co_await http::async_write_header(client, sr, Tok(ec));
        if (ec || !rp.is_done() || !rp.keep_alive()) DropUpstream();
        co_return !ec && keepAlive;
    }
    // The header goes out together with the first piece of the body: one send, and one
    // wake-up of the browser, for a small answer.
    // A body that goes on as it comes (not re-chunked) needs no serializer: the header is
    // written out once, the same bytes the serializer would give, and the pieces follow it.
    const bool plain = !res.chunked();
    std::string head;
    if (plain) {
        head.reserve(512);
        head.append("HTTP/1.1 ").append(std::to_string(status)).append(" ");
        head.append(res.reason().empty() ? std::string_view(http::obsolete_reason(res.result())) : res.reason());
        head.append("\r\n");
        for (const auto& f : res.base()) head.append(f.name_string()).append(": ").append(f.value()).append("\r\n");
        head.append("\r\n");
    }

    bool copying = !cacheKey.empty() && status == 200;
    std::string copy;
    bool sentAnything = false;
    do {
        if (!rp.is_done()) {
            res.body().data = relay.data();
            res.body().size = relay.size();
            ExpiresAfter(kIoTimeout);
            // Whatever has arrived goes on at once: the browser gets the answer at the origin's pace.
            ec = co_await ReadSomeNow(*upstream, upstreamBuffer, rp);
            if (ec == http::error::need_buffer) ec = {};
            if (ec) {
                DropUpstream();
                if (!sentAnything)
                    co_return co_await SendRaw(
                        PlainAnswer(502, "Bad Gateway", "The answer arrived incomplete.\n", false), false);
                co_return false;  // the browser has part of the answer: only closing tells it
            }
            const size_t got = relay.size() - res.body().size;
            // Nothing of the body yet (only framing was parsed): an empty piece would end a
            // chunked answer early, so read on.
            if (got == 0 && !rp.is_done()) continue;
            res.body().size = got;
            res.body().data = got ? relay.data() : nullptr;  // an empty piece would be framed as a chunk
            res.body().more = !rp.is_done();
            if (copying) {
                if (copy.size() + got > kMaxImageCopy) {
                    copying = false;
                    copy.clear();
                } else {
                    copy.append(relay.data(), got);
                }
                // Stored before the last bytes go out, so the image is cached once the
                // browser has it.
                if (copying && rp.is_done()) library.Cache().Store(cacheKey, copy);
            }
        } else {
            res.body().data = nullptr;
            res.body().size = 0;
            res.body().more = false;
        }
        ExpiresAfter(kIoTimeout);
        if (plain) {
            const std::array<asio::const_buffer, 2> buffers = {
                sentAnything ? asio::const_buffer() : asio::buffer(head),
                asio::buffer(res.body().data, res.body().data ? res.body().size : 0)};
            ec = co_await WriteNow(client, buffers);
            sentAnything = true;
        } else {
            ec = co_await WriteMessageNow(client, sr);
            if (ec == http::error::need_buffer) ec = {};
            sentAnything = sentAnything || sr.is_header_done();
        }
        if (ec) {
            DropUpstream();
            co_return false;
        }
    } while (!rp.is_done() && (plain || !sr.is_done()));
    if (!plain && !sr.is_done()) {
        // The last read finished the message; let the serializer write its end.
        res.body().data = nullptr;
        res.body().size = 0;
        res.body().more = false;
        ec = co_await WriteMessageNow(client, sr);
        if (ec == http::error::need_buffer) ec = {};
        if (ec) {
            DropUpstream();
            co_return false;
        }
    }
    if (!rp.keep_alive()) DropUpstream();
    co_return keepAlive;
}

asio::awaitable<void> ClientSession::State::OpenTunnel(http::request<http::string_body>& req) {
    Target target;
    const std::string authority(req.target());
    if (!SplitAuthority(authority, 0, target)) {
        co_await SendRaw(PlainAnswer(400, "Bad Request", "CONNECT needs host:port.\n", false), false);
        co_return;
    }
    const std::string hostName = NormalizeHost(target.authority);
    if (HostBlocked(hostName)) {
        co_await SendRaw(PlainAnswer(403, "Forbidden", "Host blocked.\n", false), false);
        co_return;
    }
    // Tunnels go to the ports browsers use for TLS on other machines; the proxy's own port,
    // loopback services and any other port only when a resolve override names them.
    const bool named = library.ResolveOverride(target.host, target.port).has_value();
    if (!named && (!IsTunnelPort(target.port) || IsLoopbackHostName(hostName))) {
        co_await SendRaw(PlainAnswer(403, "Forbidden", "Tunnel refused.\n", false), false);
        co_return;
    }
    if (Refused("CONNECT", authority, req.body())) {
        co_await SendRaw(PlainAnswer(403, "Forbidden", "Request refused.\n", false), false);
        co_return;
    }
    const UpstreamProxy proxy = library.Upstream();
    const bool viaProxy = !proxy.host.empty();
    beast::error_code ec = co_await Connect(viaProxy ? proxy.host : target.host, viaProxy ? proxy.port : target.port,
                                            !viaProxy && !named);
    if (ec == asio::error::access_denied) {
        DropUpstream();
        co_await SendRaw(PlainAnswer(403, "Forbidden", "Tunnel refused.\n", false), false);
        co_return;
    }
    if (ec) {
        DropUpstream();
        co_await SendRaw(PlainAnswer(502, "Bad Gateway", "Cannot reach " + authority + ".\n", false), false);
        co_return;
    }
    ExpiresAfter(kIoTimeout);
    if (viaProxy) {
        // The upstream proxy answers the CONNECT itself; its answer flows back through the tunnel.
        req.keep_alive(true);
        co_await http::async_write(*upstream, req, Tok(ec));
    } else {
        ExpiresAfter(kIoTimeout);
        static const std::string established = "HTTP/1.1 200 Connection established\r\n\r\n";
        co_await asio::async_write(client, asio::buffer(established), Tok(ec));
    }
    if (!ec && clientBuffer.size() > 0) {
        // Bytes the browser sent right behind the CONNECT.
        co_await asio::async_write(*upstream, clientBuffer.data(), Tok(ec));
        clientBuffer.consume(clientBuffer.size());
    }
    if (ec) {
        DropUpstream();
        co_return;
    }
    auto tunnel = std::make_shared<Tunnel>(std::move(client), std::move(*upstream));
    upstream.reset();
    upstreamKey.clear();
    auto executor = tunnel->browser.get_executor();
    asio::co_spawn(executor, Pump(tunnel, tunnel->browser, tunnel->remote), asio::detached);
    asio::co_spawn(executor, Pump(tunnel, tunnel->remote, tunnel->browser), asio::detached);
    asio::co_spawn(executor, WatchTunnel(tunnel), asio::detached);
}

}  // namespace qv::wire
