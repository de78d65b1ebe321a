// A minimal HTTP origin for tests: it listens on a loopback port picked by the kernel, accepts
// each connection on its own thread, and answers every parsed request with the bytes routed to its
// exact target, or with a plain 404. Each request is recorded with its connection number for tests
// to inspect through Requests(). Routes, records, open sockets and threads are shared under one
// mutex. The destructor stops accepting first and then shuts down the open connections, so every
// serving thread returns and can be joined.
#define BOOST_BEAST_USE_STD_STRING_VIEW 1
#include "protocol/OriginServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace qv::test {

namespace beast = boost::beast;
namespace http = beast::http;

namespace {

// Header names are lowered so that tests can look a field up whatever case the client sent it in.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A send may write only part of the buffer, so it loops; MSG_NOSIGNAL turns a peer that has closed
// into a failed return instead of a signal.
bool SendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// Content-Length always follows the given headers and is counted from the body: a body of "abc"
// gives "Content-Length: 3".
std::string CannedReply(const std::string& statusLine, const std::vector<std::string>& headers,
                        const std::string& body) {
    std::string out = statusLine + "\r\n";
    for (const auto& h : headers) out += h + "\r\n";
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    return out;
}

OriginServer::OriginServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The zeroed port asks the kernel for a free one; getsockname below reads back which port it
    // chose.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 128) != 0)
        throw std::runtime_error("origin: cannot listen");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

// Shutting down the listening socket unblocks accept4, so the accept thread can be joined before
// the connections are shut down.
OriginServer::~OriginServer() {
    stopping_ = true;
    ::shutdown(listenFd_, SHUT_RDWR);
    acceptThread_.join();
    ::close(listenFd_);
    {
        std::lock_guard lock(mutex_);
        for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& t : threads_) t.join();
}

void OriginServer::Route(const std::string& target, std::string bytes, bool closeAfter) {
    std::lock_guard lock(mutex_);
    // Routing the same target again replaces the earlier reply.
    routes_[target] = Reply{std::move(bytes), closeAfter};
}

std::vector<OriginServer::Seen> OriginServer::Requests() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

void OriginServer::AcceptLoop() {
    while (!stopping_) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (stopping_) return;
            continue;
        }
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Connections are numbered from 1 in accept order, so a test can tell which requests
        // shared a connection.
        const int number = ++connections_;
        std::lock_guard lock(mutex_);
        openFds_.push_back(fd);
        threads_.emplace_back([this, fd, number] { Serve(fd, number); });
    }
}

void OriginServer::Serve(int fd, int number) {
    std::string pending;
    char buf[16384];
    for (;;) {
        // A parser reads one message, so each request gets a fresh one; bytes left in pending
        // carry over to the next request.
        http::request_parser<http::string_body> parser;
        parser.eager(true);
        parser.body_limit(64 * 1024 * 1024);
        bool closed = false;
        while (!parser.is_done()) {
            if (!pending.empty()) {
                beast::error_code ec;
                const size_t n = parser.put(boost::asio::buffer(pending), ec);
                pending.erase(0, n);
                if (ec && ec != http::error::need_more) {
                    closed = true;
                    break;
                }
                // More input is read only when the parser reports need_more or has consumed
                // nothing.
                if (parser.is_done() || (n > 0 && !ec)) continue;
            }
            const ssize_t got = ::recv(fd, buf, sizeof buf, 0);
            if (got <= 0) {
                closed = true;
                break;
            }
            pending.append(buf, static_cast<size_t>(got));
        }
        if (closed) break;
        const auto& req = parser.get();
        Seen seen;
        seen.method = std::string(req.method_string());
        seen.target = std::string(req.target());
        for (const auto& f : req) {
            seen.headers[Lower(f.name_string())] = std::string(f.value());
            seen.fields.push_back(std::string(f.name_string()) + ": " + std::string(f.value()));
        }
        seen.body = req.body();
        seen.connection = number;
        Reply reply;
        {
            std::lock_guard lock(mutex_);
            seen_.push_back(seen);
            // Matching is on the whole target, query included, so "/a?v=2" and "/a?v=3" are
            // separate routes.
            auto it = routes_.find(seen.target);
            if (it != routes_.end())
                reply = it->second;
            else
                reply = Reply{CannedReply("HTTP/1.1 404 Not Found", {"Content-Type: text/plain"}, "no such page\n"),
                              false};
        }
        std::string bytes = reply.bytes;
        if (seen.method == "HEAD") {
            // Same header, no body.
            const size_t end = bytes.find("\r\n\r\n");
            // Content-Length still gives the full body's size, as a HEAD answer should.
            if (end != std::string::npos) bytes.erase(end + 4);
        }
        if (!SendAll(fd, bytes) || reply.closeAfter) break;
    }
    ::shutdown(fd, SHUT_RDWR);
    // Closing under the lock keeps the destructor from shutting down this descriptor number after
    // it has been closed and reused.
    std::lock_guard lock(mutex_);
    openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
    ::close(fd);
}

}  // namespace qv::test
