/*
 * Relays a CONNECT tunnel in both directions. Two Pump coroutines copy bytes browser to remote and
 * remote to browser, and WatchTunnel closes both sockets once no bytes have moved for kTunnelIdle.
 * All three coroutines share one Tunnel through a shared_ptr, which keeps the sockets and timer
 * alive until the last coroutine ends. Each pump stamps lastActivity and the watchdog reads it,
 * while running counts the pumps still going.
 */
#include "protocol/Tunnel.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/write.hpp>

#include <vector>

#include "protocol/SessionLimits.h"
#include "protocol/SocketIo.h"

namespace qv::wire {

// Closing the sockets makes any pending read or write in either pump fail, and cancelling the
// timer wakes the watchdog. Errors are ignored, so a second call does no harm.
void Tunnel::CloseBoth() {
    beast::error_code ec;
    browser.close(ec);
    remote.close(ec);
    watchdog.cancel();
}

namespace {

asio::awaitable<void> Pump(std::shared_ptr<Tunnel> t, tcp::socket& from, tcp::socket& to) {
    std::vector<char> buf(kRelayChunk);
    for (;;) {
        beast::error_code ec;
        const size_t n = co_await from.async_read_some(asio::buffer(buf), Tok(ec));
        if (ec) {
            // A clean end of input is passed on as a half-close, so the other direction keeps
            // flowing until its own side finishes.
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
    // The second pump to stop closes everything, and that also wakes the watchdog so it can see
    // running at zero.
    if (--t->running == 0) t->CloseBoth();
}

asio::awaitable<void> WatchTunnel(std::shared_ptr<Tunnel> t) {
    while (t->running > 0) {
        // The deadline follows the latest activity. Each wake either finds newer traffic and
        // re-arms, or finds the full idle time has passed.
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

void Tunnel::Start(tcp::socket browser, tcp::socket remote) {
    auto tunnel = std::make_shared<Tunnel>(std::move(browser), std::move(remote));
    auto executor = tunnel->browser.get_executor();
    asio::co_spawn(executor, Pump(tunnel, tunnel->browser, tunnel->remote), asio::detached);
    asio::co_spawn(executor, Pump(tunnel, tunnel->remote, tunnel->browser), asio::detached);
    asio::co_spawn(executor, WatchTunnel(tunnel), asio::detached);
}

}  // namespace qv::wire
