#pragma once
// Both directions of a CONNECT tunnel, on the connection's strand.

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <memory>

namespace qv::wire {

struct Tunnel {
    Tunnel(boost::asio::ip::tcp::socket a, boost::asio::ip::tcp::socket b)
        : browser(std::move(a)), remote(std::move(b)), watchdog(browser.get_executor()) {}
    boost::asio::ip::tcp::socket browser;
    boost::asio::ip::tcp::socket remote;
    boost::asio::steady_timer watchdog;
    std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
    int running = 2;

    // Copies bytes both ways until both sides have closed or the tunnel stays idle too long.
    static void Start(boost::asio::ip::tcp::socket browser, boost::asio::ip::tcp::socket remote);

    void CloseBoth();
};

}  // namespace qv::wire
