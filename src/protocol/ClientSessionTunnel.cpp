// CONNECT: checks the target, connects and turns the browser's connection into a tunnel.
#include <boost/asio/write.hpp>

#include <string>

#include "protocol/ClientSessionState.h"
#include "protocol/HostName.h"
#include "protocol/HttpHeads.h"
#include "protocol/Library.h"
#include "protocol/MachineAddresses.h"
#include "protocol/RequestTarget.h"
#include "protocol/Tunnel.h"

namespace qv::wire {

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
    if (!named && (!IsTunnelPort(target.port) || MachineAddresses::NamesThisMachine(hostName))) {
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
    Tunnel::Start(std::move(client), std::move(*upstream));
    upstream.reset();
    upstreamHost.clear();
    upstreamPort = 0;
}

}  // namespace qv::wire
