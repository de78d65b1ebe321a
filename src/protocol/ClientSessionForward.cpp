// Connecting upstream (resolving, refusing names that lead back to this machine) and sending a
// request on.
#include <boost/asio/connect.hpp>

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/ClientSessionState.h"
#include "protocol/HttpHeads.h"
#include "protocol/Library.h"
#include "protocol/MachineAddresses.h"

namespace qv::wire {

asio::awaitable<beast::error_code> ClientSession::State::Connect(const std::string& host, int port,
                                                                bool refuseThisMachine) {
    DropUpstream();
    const std::string address = library.ResolveOverride(host, port).value_or(host);
    beast::error_code ec;
    tcp::resolver resolver(client.get_executor());
    auto results = co_await resolver.async_resolve(address, std::to_string(port), Tok(ec));
    if (ec) co_return ec;
    if (refuseThisMachine) {
        // A name may resolve to this machine (the proxy itself, a service on any of its
        // interfaces): one such address refuses the whole name.
        const auto own = MachineAddresses::Current();
        for (const auto& entry : results)
            if (MachineAddresses::IsThisMachine(entry.endpoint().address(), *own))
                co_return beast::error_code(asio::error::access_denied);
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
    upstreamHost = host;
    upstreamPort = port;
    co_return beast::error_code{};
}

asio::awaitable<bool> ClientSession::State::Forward(http::request<http::string_body>& req, const Target& target,
                                                    int kind, const std::string& cacheKey, bool keepAlive) {
    const UpstreamProxy proxy = library.Upstream();
    const bool viaProxy = !proxy.host.empty();
    const std::string connectHost = viaProxy ? proxy.host : target.host;
    const int connectPort = viaProxy ? proxy.port : target.port;
    auto cannotReach = [&] { return "Cannot reach " + connectHost + ":" + std::to_string(connectPort) + ".\n"; };

    // The request as it goes upstream, written straight into the connection's head storage:
    // the browser's fields in their order without those of its own connection, the framing and
    // Expect; Host when it had none; then the replaced coding offer and the body's length.
    std::string& out = requestHead;
    out.clear();
    out.append(req.method_string()).append(" ");
    out.append(viaProxy ? req.target() : std::string_view(target.originForm)).append(" HTTP/1.1\r\n");
    const auto tokens = ConnectionTokens(req.base());
    bool hasHost = false;
    bool offersCodings = false;
    for (const auto& f : req.base()) {
        if (IsHopByHop(f.name_string(), tokens) || f.name() == http::field::transfer_encoding ||
            f.name() == http::field::content_length || f.name() == http::field::expect)
            continue;
        hasHost = hasHost || f.name() == http::field::host;
        // A held page must come back in a coding this library can undo.
        if (kind >= 0 && f.name() == http::field::accept_encoding) {
            offersCodings = true;
            continue;
        }
        AppendField(out, f.name_string(), f.value());
    }
    if (!hasHost) AppendField(out, "Host", target.authority);
    if (offersCodings) AppendField(out, "Accept-Encoding", "gzip, deflate");
    const std::string& body = req.body();
    if (!body.empty() || req.has_content_length() || req.chunked()) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, body.size()).ptr;
        AppendField(out, "Content-Length", std::string_view(digits, static_cast<size_t>(end - digits)));
    }
    out.append("\r\n");
    const std::array<asio::const_buffer, 2> request = {asio::buffer(out), asio::buffer(body)};

    const bool head = req.method() == http::verb::head;
    std::optional<http::response_parser<http::buffer_body>> rp;
    for (int attempt = 0;; ++attempt) {
        const bool reused = upstream && upstreamPort == connectPort && upstreamHost == connectHost;
        beast::error_code ec;
        if (!reused) {
            // A name that resolves to this machine is refused as a literal address of it is.
            ec = co_await Connect(connectHost, connectPort,
                                  !viaProxy && !library.ResolveOverride(target.host, target.port));
            if (ec == asio::error::access_denied) {
                DropUpstream();
                co_return co_await SendRaw(PlainAnswer(403, "Forbidden", "Request refused.\n", keepAlive), keepAlive);
            }
            if (ec) {
                DropUpstream();
                co_return co_await SendRaw(
                    PlainAnswer(502, "Bad Gateway", cannotReach(), keepAlive), keepAlive);
            }
        }
        ExpiresAfter(kIoTimeout);
        ec = co_await WriteNow(*upstream, request);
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
            PlainAnswer(502, "Bad Gateway", cannotReach(), keepAlive), keepAlive);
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

}  // namespace qv::wire
