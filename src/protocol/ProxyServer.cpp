#include "protocol/ProxyServer.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>

#include "protocol/ClientSession.h"

namespace qv::wire {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

ProxyServer::ProxyServer(Library& library)
    : library_(library), ioc_(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u))),
      acceptor_(asio::make_strand(ioc_)) {}

ProxyServer::~ProxyServer() { Shutdown(); }

bool ProxyServer::Listen(int port) {
    boost::system::error_code ec;
    const tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"),
                                 static_cast<unsigned short>(port > 0 && port < 65536 ? port : 0));
    acceptor_.open(endpoint.protocol(), ec);
    if (!ec) acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor_.bind(endpoint, ec);
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return false;
    port_ = acceptor_.local_endpoint(ec).port();
    asio::co_spawn(acceptor_.get_executor(), AcceptLoop(), asio::detached);
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
    for (unsigned i = 0; i < count; ++i)
        threads_.emplace_back([this] {
            for (;;) {
                try {
                    ioc_.run();
                    return;
                } catch (...) {
                    // A connection's failure must not take the pool down.
                }
            }
        });
    return true;
}

asio::awaitable<void> ProxyServer::AcceptLoop() {
    for (;;) {
        boost::system::error_code ec;
        tcp::socket socket = co_await acceptor_.async_accept(
            asio::make_strand(ioc_), asio::redirect_error(asio::use_awaitable, ec));
        if (ec == asio::error::operation_aborted || !acceptor_.is_open()) co_return;
        if (ec) continue;  // e.g. out of descriptors for a moment
        ClientSession::Launch(std::move(socket), library_);
    }
}

void ProxyServer::Shutdown() {
    if (threads_.empty()) return;
    ioc_.stop();
    for (auto& t : threads_) t.join();
    threads_.clear();
    boost::system::error_code ec;
    acceptor_.close(ec);
    port_ = 0;
}

}  // namespace qv::wire
