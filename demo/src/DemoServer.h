#pragma once
// The demo site's HTTP/1.1 server on 127.0.0.1: keep-alive connections, requests in origin
// or absolute form (as a forward proxy sends them), HEAD, and a clean stop on SIGINT/SIGTERM.

#include <memory>

namespace qvdemo {

class SiteRouter;

class DemoServer {
public:
    explicit DemoServer(SiteRouter& router);
    ~DemoServer();

    // Binds 127.0.0.1:port (0 = any free port) and returns the port bound. Throws on failure.
    unsigned short Listen(unsigned short port);
    // Serves until SIGINT or SIGTERM arrives (or Stop is called).
    void Run();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qvdemo
