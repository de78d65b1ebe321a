/*
 * Serves one connection at a time on a background thread. The constructor binds a listening socket
 * to a loopback port chosen by the system and starts Serve, which reads each request head, records
 * the request target under the mutex, and writes the handler's body as a 200 answer that closes
 * the connection. The destructor sets the stop flag and shuts the socket down, so the loop ends
 * and the thread can be joined.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for tests. The client's HTTP session is pointed at it as
// its proxy, so requests for the game's host names arrive here in absolute form
// ("GET http://host/path HTTP/1.1"); the handler answers by the full address.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qv::test {

class LoopbackHttpServer {
public:
    // Returns the body for a requested address (empty body = an empty 200 answer).
    using Handler = std::function<std::string(const std::string& url)>;

    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler))
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, and getsockname below reads which one it chose.
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer()
    {
        // Shutting down the listening socket wakes a blocked accept with an error, so Serve leaves
        // its loop and join can return.
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    int Port() const { return port_; }
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    void Serve()
    {
        while (!stop_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0)
                break;
            std::string in;
            char buf[4096];
            // Reads only up to the blank line that ends the headers; a request body is never read.
            while (in.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                in.append(buf, static_cast<size_t>(n));
            }
            const size_t sp1 = in.find(' ');
            const size_t sp2 = in.find(' ', sp1 + 1);
            std::string url;
            if (sp1 != std::string::npos && sp2 != std::string::npos)
                url = in.substr(sp1 + 1, sp2 - sp1 - 1);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(url);
            }
            const std::string body = handler_(url);
            const std::string out = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                    std::to_string(body.size()) +
                                    "\r\nConnection: close\r\n\r\n" + body;
            size_t sent = 0;
            while (sent < out.size()) {
                // MSG_NOSIGNAL keeps a client that has already closed from raising SIGPIPE in the
                // test process.
                const ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<size_t>(n);
            }
            ::close(c);
        }
    }

    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

}  // namespace qv::test
