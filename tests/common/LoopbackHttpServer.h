/*
 * The constructor binds to port 0, reads back the port the kernel chose and starts an accept
 * thread. That thread starts one worker per connection and records its socket in clients_. Each
 * worker parses a request head and its Content-Length body, records the request under mutex_, then
 * writes the handler's answer. A keep-alive connection loops for further requests. The destructor
 * stops accepting first and then unblocks and joins the workers, so no worker outlives the server.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 (ephemeral port) for tests: one thread per connection,
// keep-alive, Content-Length bodies. Each request is recorded and answered by a handler.
// Pointed at as the HTTP session's proxy, it receives the game's addresses in absolute form
// ("GET http://host/path HTTP/1.1"), so a handler can answer by the full address.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qvtest {

// One parsed request. When a header name repeats, the last value is kept.
struct HttpTestRequest {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;
    int connection = 0;  // 1-based number of the connection it came on

    // An absent header and an empty one both give the empty string.
    std::string Header(const std::string& lowerName) const {
        auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }
};

// The status line always carries the reason text X. Content-Length is always the full body size,
// even when truncate sends less.
struct HttpTestResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool close = false;          // close the connection after answering
    bool truncate = false;       // announce the full length but send only half, then close
    // A pause also follows the last piece.
    int chunkDelayMs = 0;        // send the body in pieces of 4096 bytes with this pause between
};

class LoopbackHttpServer {
public:
    using Handler = std::function<HttpTestResponse(const HttpTestRequest&)>;
    // For tests that need only a body per address: a 200 text/plain answer, connection closed.
    using BodyHandler = std::function<std::string(const std::string& target)>;

    // Each answer closes the connection, so every request arrives on a connection of its own.
    explicit LoopbackHttpServer(BodyHandler handler)
        : LoopbackHttpServer(Handler([h = std::move(handler)](const HttpTestRequest& r) {
              HttpTestResponse res;
              res.headers.emplace_back("Content-Type", "text/plain");
              res.body = h(r.target);
              res.close = true;
              return res;
          })) {}

    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port. getsockname then reads it back, so Port is
        // valid before any client connects.
        a.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 64);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // The thread starts last because it uses listen_, and Port needs port_ already set.
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    // stopping_ is set first, so a connection accepted during shutdown is closed unserved.
    // Shutting down the listening socket wakes the blocked accept, and joining the acceptor means
    // workers_ no longer grows. Client sockets are then shut down to wake blocked recv calls. The
    // workers are joined outside the lock because Finish takes mutex_.
    ~LoopbackHttpServer() {
        stopping_ = true;
        ::shutdown(listen_, SHUT_RDWR);
        ::close(listen_);
        acceptor_.join();
        {
            std::lock_guard lock(mutex_);
            for (int fd : clients_) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : workers_) t.join();
    }

    int Port() const { return port_; }
    std::string HostPort() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return "http://" + HostPort() + path; }

    // The requests are returned as a copy, so the caller reads them without holding the lock while
    // workers keep appending.
    std::vector<HttpTestRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // The request targets in the order they were answered.
    std::vector<std::string> Targets() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> targets;
        for (const HttpTestRequest& r : requests_) targets.push_back(r.target);
        return targets;
    }
    // A connection accepted after shutdown began is closed without being counted.
    int Connections() const { return connections_.load(); }

private:
    void AcceptLoop() {
        for (;;) {
            const int fd = ::accept(listen_, nullptr, nullptr);
            // accept fails once the destructor has closed the listening socket, and that ends the
            // loop.
            if (fd < 0) return;
            if (stopping_) {
                ::close(fd);
                return;
            }
            // Numbering starts at 1 because the counter starts at 0 and is pre-incremented.
            const int number = ++connections_;
            std::lock_guard lock(mutex_);
            clients_.push_back(fd);
            workers_.emplace_back([this, fd, number] { Serve(fd, number); });
        }
    }

    // send may write only part of the data, so it is called again for the rest. MSG_NOSIGNAL makes
    // a send to a closed peer return an error instead of raising SIGPIPE.
    static bool SendAll(int fd, const char* p, std::size_t n) {
        while (n > 0) {
            const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
            if (w <= 0) return false;
            p += w;
            n -= static_cast<std::size_t>(w);
        }
        return true;
    }

    // buf can hold bytes past the current body, for example a pipelined next request, and they are
    // kept for the next turn of the loop.
    void Serve(int fd, int number) {
        std::string buf;
        char tmp[8192];
        for (;;) {
            std::size_t end;
            while ((end = buf.find("\r\n\r\n")) == std::string::npos) {
                const ssize_t r = ::recv(fd, tmp, sizeof tmp, 0);
                if (r <= 0) return Finish(fd);
                buf.append(tmp, static_cast<std::size_t>(r));
            }
            HttpTestRequest req;
            req.connection = number;
            const std::string head = buf.substr(0, end);
            buf.erase(0, end + 4);
            std::size_t lineEnd = head.find("\r\n");
            const std::string first = head.substr(0, lineEnd);
            const std::size_t s1 = first.find(' '), s2 = first.rfind(' ');
            req.method = first.substr(0, s1);
            req.target = first.substr(s1 + 1, s2 - s1 - 1);
            // A line without a colon is skipped. Only leading spaces are trimmed from a value.
            while (lineEnd != std::string::npos) {
                const std::size_t b = lineEnd + 2;
                lineEnd = head.find("\r\n", b);
                const std::string line = head.substr(b, lineEnd == std::string::npos ? std::string::npos : lineEnd - b);
                const std::size_t colon = line.find(':');
                if (colon == std::string::npos) continue;
                std::string name = line.substr(0, colon);
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                std::string value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                req.headers[name] = value;
            }
            // A body is read only by Content-Length, and no header means no body.
            const std::size_t length = std::stoul(req.Header("content-length").empty() ? "0" : req.Header("content-length"));
            while (buf.size() < length) {
                const ssize_t r = ::recv(fd, tmp, sizeof tmp, 0);
                if (r <= 0) return Finish(fd);
                buf.append(tmp, static_cast<std::size_t>(r));
            }
            req.body = buf.substr(0, length);
            buf.erase(0, length);
            {
                // The request is recorded before the handler runs, so the handler can see it in
                // Requests and it counts even if the answer fails.
                std::lock_guard lock(mutex_);
                requests_.push_back(req);
            }
            const HttpTestResponse res = handler_(req);
            // truncate forces a close, because on a kept-alive connection the client would wait
            // for the missing bytes.
            const bool close = res.close || res.truncate || req.Header("connection") == "close";
            std::string out = "HTTP/1.1 " + std::to_string(res.status) + " X\r\nContent-Length: " +
                              std::to_string(res.body.size()) + "\r\n";
            for (const auto& [k, v] : res.headers) out += k + ": " + v + "\r\n";
            if (close) out += "Connection: close\r\n";
            out += "\r\n";
            if (!SendAll(fd, out.data(), out.size())) return Finish(fd);
            // A 10-byte body is announced as 10 bytes, but with truncate only 5 bytes are sent.
            const std::size_t bodyLen = res.truncate ? res.body.size() / 2 : res.body.size();
            if (res.chunkDelayMs > 0) {
                // A 10000-byte body goes as 4096, 4096 and 1808 bytes, with a pause after each
                // piece.
                for (std::size_t i = 0; i < bodyLen; i += 4096) {
                    if (!SendAll(fd, res.body.data() + i, std::min<std::size_t>(4096, bodyLen - i))) return Finish(fd);
                    std::this_thread::sleep_for(std::chrono::milliseconds(res.chunkDelayMs));
                }
            } else if (!SendAll(fd, res.body.data(), bodyLen)) {
                return Finish(fd);
            }
            if (close) return Finish(fd);
        }
    }

    // Under the lock, the finished socket is set to -1 in clients_, so the destructor never shuts
    // down a descriptor number the system may have reused.
    void Finish(int fd) {
        std::lock_guard lock(mutex_);
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        for (auto& c : clients_)
            if (c == fd) c = -1;
    }

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread acceptor_;
    // Guards clients_, workers_ and requests_. It is mutable so the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<int> clients_;
    std::vector<std::thread> workers_;
    std::vector<HttpTestRequest> requests_;
};

}  // namespace qvtest
