#include "protocol/ProxyServer.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>

#include "protocol/ClientSession.h"
#include "protocol/Library.h"

namespace qv::wire {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

std::vector<std::unique_ptr<asio::io_context>> MakeLoops() {
    std::vector<std::unique_ptr<asio::io_context>> loops;
    // When hardware_concurrency returns 0 (unknown), the clamp still gives 2 loops.
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
    // A concurrency hint of 1 matches the single thread that runs each loop.
    for (unsigned i = 0; i < count; ++i) loops.push_back(std::make_unique<asio::io_context>(1));
    return loops;
}

}  // namespace

ProxyServer::ProxyServer(Library& library)
    : library_(library), loops_(MakeLoops()), acceptor_(*loops_.front()) {}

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
    // The accept coroutine only runs once the first loop's thread calls run.
    asio::co_spawn(acceptor_.get_executor(), AcceptLoop(), asio::detached);
    for (auto& loop : loops_)
        threads_.emplace_back([ioc = loop.get(), &library = library_] {
            // Keeps the loop running while it has no connection.
            auto work = asio::make_work_guard(*ioc);
            for (;;) {
                try {
                    // Because of the work guard, run returns only after stop(). An exception from
                    // a handler leaves run, is logged, and the loop is entered again.
                    ioc->run();
                    return;
                } catch (...) {
                    // A connection's failure must not take the loop down.
                    library.LogSwallowed("the proxy loop");
                }
            }
        });
    return true;
}

asio::awaitable<void> ProxyServer::AcceptLoop() {
    for (;;) {
        boost::system::error_code ec;
        // Connections go round robin over the loops: with 3 loops, to 0, 1, 2, 0 and so on.
        // nextLoop_ is touched only by this coroutine.
        asio::io_context& loop = *loops_[nextLoop_++ % loops_.size()];
        tcp::socket socket =
            co_await acceptor_.async_accept(loop, asio::redirect_error(asio::use_awaitable, ec));
        if (ec == asio::error::operation_aborted || !acceptor_.is_open()) co_return;
        if (ec) continue;  // e.g. out of descriptors for a moment
        ClientSession::Launch(std::move(socket), library_);
    }
}

void ProxyServer::Shutdown() {
    // Nothing to do when Listen failed or Shutdown already ran; the destructor relies on this.
    if (threads_.empty()) return;
    for (auto& loop : loops_) loop->stop();
    for (auto& t : threads_) t.join();
    threads_.clear();
    boost::system::error_code ec;
    // The acceptor is closed only after every thread has been joined, so no loop can be using it
    // at the same time.
    acceptor_.close(ec);
    port_ = 0;
}

}  // namespace qv::wire
