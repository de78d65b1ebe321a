#pragma once
// The client's one HTTP session: every request of its own (HTTP helpers, download workers)
// runs through it, on any thread. It holds the libcurl share with the connection pool, the
// DNS cache and the cookie store, the agent name, and the upstream proxy setting.

#include "core/net/CCookieStore.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

typedef void CURL;
typedef void CURLSH;

namespace qv {

class TMyRegistry;

class HttpSession {
public:
    // The agent name every request of the session carries unless its headers name another.
    static constexpr const char* kAgentName = "VO Ridudu";

    // Opens the process-wide session; a second call does nothing and returns the same one.
    static HttpSession& Open();
    // The process-wide session, or nullptr before Open().
    static HttpSession* Current();

    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    CCookieStore& Cookies() { return *cookies_; }

    // The upstream proxy ("host:port" when enabled); without it requests go direct.
    void SetProxy(bool enabled, const std::string& host, int port);
    void ApplySettings(const TMyRegistry& settings);  // proxyEnabled, proxyHost, proxyPort
    std::string ProxyUrl() const;                      // "" when direct

    // The hook that lets the user interface process its pending events while a request made
    // on its thread waits for data (the thread that sets the hook). Nested requests made from
    // inside the hook do not run it again.
    void SetPumpHook(std::function<void()> hook);

    // A new easy handle on the share, with the agent name, the proxy, the allowed protocols
    // (http and https, also for redirects), redirects followed and the timeouts set.
    CURL* NewHandle();
    // Sets the proxy of an existing handle again (a kept-alive handle after a settings change).
    void ApplyProxy(CURL* handle);
    // Called after each transfer: runs the cookie bookkeeping.
    void TransferDone();
    // Runs the pump hook when called on the hook's thread and not nested.
    void Pump();

private:
    HttpSession();

    CURLSH* share_ = nullptr;
    std::unique_ptr<CCookieStore> cookies_;
    mutable std::mutex mutex_;
    std::string proxy_;
    std::function<void()> pump_;
    std::thread::id pumpThread_;
};

}  // namespace qv
