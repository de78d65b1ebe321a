#pragma once
// An origin web server on 127.0.0.1 for the proxy tests: answers each request path with canned
// bytes, keeps connections alive, and records what it saw (requests, connections).

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qv::test {

class OriginServer {
public:
    struct Seen {
        std::string method;
        std::string target;
        std::map<std::string, std::string> headers;  // names in lower case
        std::vector<std::string> fields;             // "Name: value" as received, in their order
        std::string body;
        int connection = 0;  // 1, 2, ... in the order connections were accepted
    };
    struct Reply {
        std::string bytes;         // the whole answer, exactly as sent
        bool closeAfter = false;   // close the connection after sending it
    };

    OriginServer();
    ~OriginServer();
    OriginServer(const OriginServer&) = delete;
    OriginServer& operator=(const OriginServer&) = delete;

    int Port() const { return port_; }
    // The answer for a request target (origin form, e.g. "/main.pl?x=1"); unknown targets get 404.
    void Route(const std::string& target, std::string bytes, bool closeAfter = false);
    std::vector<Seen> Requests() const;
    int Connections() const { return connections_.load(); }

private:
    void AcceptLoop();
    void Serve(int fd, int number);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> routes_;
    std::vector<Seen> seen_;
    std::vector<int> openFds_;
    std::vector<std::thread> threads_;
    std::thread acceptThread_;
};

// Builds a canned answer: status line, the given header lines, Content-Length, and the body.
std::string CannedReply(const std::string& statusLine, const std::vector<std::string>& headers,
                        const std::string& body);

}  // namespace qv::test
