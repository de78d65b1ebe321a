// proxy_bench_relay ORIGIN_PORT PORT_FILE [epoll|threads] [nolowat]
// The floor of the proxy benchmark: the socket work any rewriting proxy must do for an answer
// and nothing else. It accepts the browser's connections on 127.0.0.1 (ephemeral port, written
// to PORT_FILE), sends each request unchanged to the origin over a connection kept for that
// browser connection, reads the answer whole (the head, then a body of Content-Length, as a
// proxy that rewrites must hold it) and sends it back unchanged in one call. No HTTP library,
// no checks, no rewriting: what it costs per request is what the machine's sockets cost.
//   epoll    one thread, non-blocking sockets, edge-triggered epoll (the default)
//   threads  a blocking thread per browser connection
// The rest of a body goes into one read and one wake-up: the upstream socket's low-water mark
// is set to what is missing (nolowat leaves it at one byte, for comparison).
// Requests must have no body (GET); answers must carry Content-Length.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string_view>
#include <thread>

namespace {

constexpr size_t kBufferSize = 1024 * 1024;  // the answers of the benchmark fit
constexpr int kMaxLowWater = 512 * 1024;
bool lowWater = true;  // off: "nolowat"
int originPort = 0;

int ConnectOrigin() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(originPort));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

void SetLowWater(int fd, size_t missing) {
    if (!lowWater) return;
    const int n = static_cast<int>(std::clamp<size_t>(missing, 1, kMaxLowWater));
    ::setsockopt(fd, SOL_SOCKET, SO_RCVLOWAT, &n, sizeof n);
}

// The length of the head including its blank line, 0 while it is incomplete.
size_t HeadLength(std::string_view bytes) {
    const size_t end = bytes.find("\r\n\r\n");
    return end == std::string_view::npos ? 0 : end + 4;
}

// Content-Length of an answer's head; -1 when it has none.
long long ContentLength(std::string_view head) {
    constexpr std::string_view kName = "\r\ncontent-length:";
    for (size_t i = head.find("\r\n"); i != std::string_view::npos && i + kName.size() < head.size();
         i = head.find("\r\n", i + 2)) {
        if (::strncasecmp(head.data() + i, kName.data(), kName.size()) == 0)
            return std::atoll(head.data() + i + kName.size());
    }
    return -1;
}

// ---- a blocking thread per connection ----

bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void ServeBlocking(int client) {
    const int upstream = ConnectOrigin();
    auto buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    char request[16 * 1024];
    size_t have = 0;
    while (upstream >= 0) {
        size_t head = 0;
        while ((head = HeadLength({request, have})) == 0) {
            const ssize_t n = ::recv(client, request + have, sizeof request - have, 0);
            if (n <= 0) goto done;
            have += static_cast<size_t>(n);
        }
        if (!SendAll(upstream, request, head)) break;
        std::memmove(request, request + head, have - head);
        have -= head;

        size_t got = 0, answerHead = 0;
        while ((answerHead = HeadLength({buffer.get(), got})) == 0) {
            const ssize_t n = ::recv(upstream, buffer.get() + got, kBufferSize - got, 0);
            if (n <= 0) goto done;
            got += static_cast<size_t>(n);
        }
        const long long length = ContentLength({buffer.get(), answerHead});
        if (length < 0 || answerHead + static_cast<size_t>(length) > kBufferSize) break;
        const size_t total = answerHead + static_cast<size_t>(length);
        if (got < total) {
            SetLowWater(upstream, total - got);
            while (got < total) {
                const ssize_t n = ::recv(upstream, buffer.get() + got, total - got, MSG_WAITALL);
                if (n <= 0) goto done;
                got += static_cast<size_t>(n);
            }
            SetLowWater(upstream, 1);
        }
        if (!SendAll(client, buffer.get(), total)) break;
    }
done:
    if (upstream >= 0) ::close(upstream);
    ::close(client);
}

// ---- one thread, edge-triggered epoll ----

struct Connection {
    int client = -1;
    int upstream = -1;
    enum { kRequest, kAnswer, kSending } state = kRequest;
    char request[16 * 1024];
    size_t requestHave = 0;
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    size_t got = 0;    // answer bytes read
    size_t total = 0;  // the whole answer's length once its head is in
    size_t sent = 0;
    bool lowWater = false;  // the upstream socket's low-water mark is raised
};

void Close(Connection* c) {
    ::close(c->client);
    if (c->upstream >= 0) ::close(c->upstream);
    delete c;
}

// Advances the connection as far as its sockets allow; false when it is finished.
bool Drive(Connection& c) {
    for (;;) {
        switch (c.state) {
            case Connection::kRequest: {
                size_t head;
                while ((head = HeadLength({c.request, c.requestHave})) == 0) {
                    const ssize_t n = ::recv(c.client, c.request + c.requestHave, sizeof c.request - c.requestHave, 0);
                    if (n < 0 && errno == EAGAIN) return true;
                    if (n <= 0) return false;
                    c.requestHave += static_cast<size_t>(n);
                }
                // A request is small: the socket's buffer takes it at once.
                if (::send(c.upstream, c.request, head, MSG_NOSIGNAL) != static_cast<ssize_t>(head)) return false;
                std::memmove(c.request, c.request + head, c.requestHave - head);
                c.requestHave -= head;
                c.state = Connection::kAnswer;
                c.got = c.total = 0;
                break;
            }
            case Connection::kAnswer: {
                const size_t want = c.total ? c.total - c.got : kBufferSize - c.got;
                const ssize_t n = ::recv(c.upstream, c.buffer.get() + c.got, want, 0);
                if (n < 0 && errno == EAGAIN) return true;
                if (n <= 0) return false;
                c.got += static_cast<size_t>(n);
                if (!c.total) {
                    const size_t head = HeadLength({c.buffer.get(), c.got});
                    if (!head) break;
                    const long long length = ContentLength({c.buffer.get(), head});
                    if (length < 0 || head + static_cast<size_t>(length) > kBufferSize) return false;
                    c.total = head + static_cast<size_t>(length);
                    c.lowWater = lowWater && c.got < c.total;
                } else if (c.got == c.total && c.lowWater) {
                    SetLowWater(c.upstream, 1);
                    c.lowWater = false;
                }
                if (c.got == c.total) {
                    c.state = Connection::kSending;
                    c.sent = 0;
                } else if (c.lowWater) {
                    // Woken only once the rest is in: no read now, which would take part of it.
                    SetLowWater(c.upstream, c.total - c.got);
                    return true;
                }
                break;
            }
            case Connection::kSending: {
                const ssize_t n = ::send(c.client, c.buffer.get() + c.sent, c.total - c.sent, MSG_NOSIGNAL);
                if (n < 0 && errno == EAGAIN) return true;
                if (n <= 0) return false;
                c.sent += static_cast<size_t>(n);
                if (c.sent == c.total) c.state = Connection::kRequest;
                break;
            }
        }
    }
}

// An event's data: the connection, its lowest bit set for the upstream socket.
constexpr uint64_t kUpstreamBit = 1;

[[noreturn]] void RunEpoll(int listener) {
    const int ep = ::epoll_create1(0);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = 0;  // the listener
    ::epoll_ctl(ep, EPOLL_CTL_ADD, listener, &ev);
    epoll_event events[64];
    for (;;) {
        const int n = ::epoll_wait(ep, events, 64, -1);
        for (int i = 0; i < n; ++i) {
            const uint64_t data = events[i].data.u64;
            auto* c = reinterpret_cast<Connection*>(data & ~kUpstreamBit);
            if (data == 0) {
                int fd;
                while ((fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0) {
                    const int one = 1;
                    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    const int up = ConnectOrigin();
                    if (up < 0) {
                        ::close(fd);
                        continue;
                    }
                    ::ioctl(up, FIONBIO, &one);
                    auto* conn = new Connection;
                    conn->client = fd;
                    conn->upstream = up;
                    // Both sockets are registered once for everything; the state says what to do.
                    epoll_event e{};
                    e.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
                    e.data.u64 = reinterpret_cast<uint64_t>(conn);
                    ::epoll_ctl(ep, EPOLL_CTL_ADD, fd, &e);
                    e.data.u64 |= kUpstreamBit;
                    ::epoll_ctl(ep, EPOLL_CTL_ADD, up, &e);
                    if (!Drive(*conn)) Close(conn);
                }
                continue;
            }
            if (c == nullptr) continue;  // closed earlier in this batch
            // An event of the socket the connection does not wait on changes nothing (errors
            // show at the next operation on it).
            const bool upstreamEvent = data & kUpstreamBit;
            if (upstreamEvent != (c->state == Connection::kAnswer) && !(events[i].events & (EPOLLERR | EPOLLHUP)))
                continue;
            if (!Drive(*c)) {
                // Its other events of this batch must not reach the freed connection.
                for (int j = i + 1; j < n; ++j)
                    if ((events[j].data.u64 & ~kUpstreamBit) == reinterpret_cast<uint64_t>(c)) events[j].data.u64 = 1;
                Close(c);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: proxy_bench_relay ORIGIN_PORT PORT_FILE [epoll|threads] [nolowat]\n");
        return 2;
    }
    originPort = std::atoi(argv[1]);
    const std::string_view mode = argc > 3 ? argv[3] : "epoll";
    lowWater = !(argc > 4 && std::string_view(argv[4]) == "nolowat");
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, 1024) != 0)
        return 1;
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::ofstream(argv[2]) << ntohs(addr.sin_port) << "\n";
    if (mode == "epoll") {
        ::ioctl(listener, FIONBIO, &one);
        RunEpoll(listener);
    }
    for (;;) {
        const int fd = ::accept(listener, nullptr, nullptr);
        if (fd < 0) continue;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::thread(ServeBlocking, fd).detach();
    }
}
