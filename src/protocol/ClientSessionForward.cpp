// Connecting upstream (resolving, refusing names that lead back to this machine) and sending a
// request on.
#include <boost/asio/connect.hpp>

#include <optional>
#include <string>

#include "protocol/ClientSessionState.h"
#include "protocol/HttpHeads.h"
#include "protocol/Library.h"

namespace qv::wire {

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

}  // namespace qv::wire
