#pragma once
// The listening side of the proxy: an acceptor on 127.0.0.1 and a small pool of threads, each
// running its own event loop. A connection lives on one loop for its whole life, so its work
// never hops between threads and needs no locking of its own.

#include <utility>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <memory>
#include <thread>
#include <vector>

namespace qv::wire {

class Library;

class ProxyServer {
public:
    explicit ProxyServer(Library& library);
    ~ProxyServer();
    ProxyServer(const ProxyServer&) = delete;
    ProxyServer& operator=(const ProxyServer&) = delete;

    // Binds 127.0.0.1:port (0 = any free port) and starts the threads; false when binding fails.
    bool Listen(int port);
    // Closes every connection and joins the threads.
    void Shutdown();
    int Port() const { return port_; }

private:
    boost::asio::awaitable<void> AcceptLoop();

    Library& library_;
    std::vector<std::unique_ptr<boost::asio::io_context>> loops_;
    size_t nextLoop_ = 0;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::vector<std::thread> threads_;
    int port_ = 0;
};

}  // namespace qv::wire
