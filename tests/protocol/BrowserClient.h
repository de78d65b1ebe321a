#pragma once
// The browser side of the proxy tests: one TCP connection to the proxy on 127.0.0.1 that sends
// raw request bytes and reads back answers exactly as they arrive.

#include <string>

namespace qv::test {

class BrowserClient {
public:
    explicit BrowserClient(int port);
    ~BrowserClient();
    BrowserClient(const BrowserClient&) = delete;
    BrowserClient& operator=(const BrowserClient&) = delete;

    void Send(const std::string& bytes);
    // The bytes of the next whole answer (header and body, exactly as received). Throws when the
    // connection closes before an answer is complete or nothing arrives for 20 s.
    std::string ReadResponse(bool toHead = false);
    // Waits for the proxy to close the connection; true when it did within 5 s.
    bool WaitClosed();

    // One request on a new connection, its answer.
    static std::string Exchange(int port, const std::string& request, bool toHead = false);

private:
    int fd_ = -1;
    std::string pending_;
};

// "METHOD url HTTP/1.1" with a Host field taken from url, extra header lines, and a body with
// its Content-Length when not empty.
std::string Request(const std::string& method, const std::string& url, const std::string& extraHeaders = "",
                    const std::string& body = "");
// The body of an answer read by ReadResponse (chunked framing undone).
std::string BodyOf(const std::string& response);
// The header part of an answer, up to and including the blank line.
std::string HeadOf(const std::string& response);

}  // namespace qv::test
