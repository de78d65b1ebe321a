// Implements the test browser on a blocking loopback socket. The constructor connects, Send writes
// every byte, and ReadResponse feeds received bytes to a Beast response parser until one message
// is complete. Bytes that arrive past the end of one answer stay in pending_ and begin the next
// ReadResponse, so several answers can be read from one kept-alive connection. Request builds raw
// request text, and HeadOf and BodyOf take a finished answer apart.
#define BOOST_BEAST_USE_STD_STRING_VIEW 1
#include "protocol/BrowserClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <limits>
#include <stdexcept>

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace qv::test {

namespace beast = boost::beast;
namespace http = beast::http;

BrowserClient::BrowserClient(int port) {
    // SOCK_CLOEXEC keeps the descriptor out of any child process the test might start.
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("browser: cannot connect to the proxy");
    // Disables Nagle's algorithm so that small requests go out at once rather than waiting to be
    // coalesced.
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

BrowserClient::~BrowserClient() { ::close(fd_); }

void BrowserClient::Send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a connection closed by the proxy into an error return instead of a
        // SIGPIPE that would end the test run. Partial writes loop until every byte is sent.
        const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) throw std::runtime_error("browser: send failed");
        done += static_cast<size_t>(n);
    }
}

std::string BrowserClient::ReadResponse(bool toHead) {
    http::response_parser<http::string_body> parser;
    // Eager parsing lets one put call consume both the header and the body bytes, so an answer
    // already held in pending_ can finish in a single pass.
    parser.eager(true);
    // Lifts Beast's default body limit so that multi-megabyte test bodies parse.
    parser.body_limit(std::numeric_limits<std::uint64_t>::max());
    parser.header_limit(64 * 1024);  // the proxy passes headers of up to 64 KB
    // For answers that carry no body even if their header announces one, such as a HEAD answer or
    // the reply to CONNECT. Without this the parser would wait for body bytes that never come.
    if (toHead) parser.skip(true);
    std::string raw;
    char buf[65536];
    for (;;) {
        if (!pending_.empty()) {
            beast::error_code ec;
            // put consumes only the bytes that belong to this message and returns how many it
            // used. Exactly those bytes go into raw, and the remainder stays in pending_ for the
            // next answer.
            const size_t n = parser.put(boost::asio::buffer(pending_), ec);
            raw.append(pending_, 0, n);
            pending_.erase(0, n);
            if (ec && ec != http::error::need_more) throw std::runtime_error("browser: bad answer: " + ec.message());
            if (parser.is_done()) return raw;
            // Loops again only when the parser made progress without error. need_more or zero
            // bytes consumed means more data must come from the socket first.
            if (n > 0 && !ec) continue;
        }
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 20000) <= 0) throw std::runtime_error("browser: no answer within 20 s");
        const ssize_t got = ::recv(fd_, buf, sizeof buf, 0);
        // A closed connection ends an answer that has no length only through put_eof. An answer
        // that has not even started is reported separately.
        if (got <= 0) {
            if (!parser.got_some()) throw std::runtime_error("browser: connection closed without an answer");
            beast::error_code ec;
            parser.put_eof(ec);
            if (!ec && parser.is_done()) return raw;
            throw std::runtime_error("browser: connection closed before the answer was complete: " + raw);
        }
        pending_.append(buf, static_cast<size_t>(got));
    }
}

bool BrowserClient::WaitClosed() {
    char buf[4096];
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return false;
        const ssize_t got = ::recv(fd_, buf, sizeof buf, 0);
        if (got <= 0) return true;
    }
}

// The connection closes when client is destroyed on return, so any later answers on it are lost.
std::string BrowserClient::Exchange(int port, const std::string& request, bool toHead) {
    BrowserClient client(port);
    client.Send(request);
    return client.ReadResponse(toHead);
}

std::string Request(const std::string& method, const std::string& url, const std::string& extraHeaders,
                    const std::string& body) {
    std::string host = url;
    if (host.rfind("http://", 0) == 0) host.erase(0, 7);
    host = host.substr(0, host.find('/'));
    // Each line in extraHeaders must already end in CRLF, because it is placed right before the
    // blank line.
    std::string out = method + " " + url + " HTTP/1.1\r\nHost: " + host + "\r\n" + extraHeaders;
    if (!body.empty()) out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return out + "\r\n" + body;
}

std::string HeadOf(const std::string& response) {
    const size_t end = response.find("\r\n\r\n");
    // An answer without a blank line is returned whole.
    return end == std::string::npos ? response : response.substr(0, end + 4);
}

std::string BodyOf(const std::string& response) {
    http::response_parser<http::string_body> parser;
    parser.eager(true);
    parser.body_limit(std::numeric_limits<std::uint64_t>::max());
    parser.header_limit(64 * 1024);
    beast::error_code ec;
    // Parse errors are ignored, and put_eof completes bodies delimited by connection close.
    // Whatever body was parsed is returned, with chunked framing removed.
    parser.put(boost::asio::buffer(response), ec);
    if (!parser.is_done()) parser.put_eof(ec);
    return parser.get().body();
}

}  // namespace qv::test
