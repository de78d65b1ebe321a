#pragma once
// What one browser connection holds between its steps. The steps live in files by concern:
// ClientSession.cpp (reading requests, answering from the cache or with a refusal),
// ClientSessionForward.cpp (connecting upstream and sending the request on),
// ClientSessionRelay.cpp (passing the answer back, held or streamed) and
// ClientSessionTunnel.cpp (CONNECT).

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "protocol/ClientSession.h"
#include "protocol/PageStore.h"
#include "protocol/RequestTarget.h"
#include "protocol/SessionLimits.h"
#include "protocol/SocketIo.h"

namespace qv::wire {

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
    std::string upstreamHost;               // the host and port it is connected to
    int upstreamPort = 0;
    beast::flat_buffer upstreamBuffer;
    std::vector<char> relay = std::vector<char>(kRelayChunk);
    PageStore page;  // the held page being received
    // The head of the request going upstream and of the answer going back, built in storage the
    // connection keeps: no allocation per request once they have grown.
    std::string requestHead;
    std::string answerHead;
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
    asio::awaitable<beast::error_code> Connect(const std::string& host, int port, bool refuseThisMachine = false);
    bool HostBlocked(const std::string& normalizedHost);
    asio::awaitable<void> DrainAndClose();
    void DropUpstream();
    bool Refused(const std::string& method, const std::string& address, const std::string& body);
};

}  // namespace qv::wire
