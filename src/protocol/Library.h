#pragma once
// The process-wide state of the protocol library: the registered callbacks, the deployment and
// network settings, the image cache with the library lock, and the running proxy.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "protocol/AddressInfo.h"
#include "protocol/ImageCache.h"
#include "vantwire.h"

namespace qv::wire {

class ProxyServer;

struct UpstreamProxy {
    std::string host;  // empty: connect directly
    int port = 0;
};

class Library {
public:
    static Library& Instance();

    std::atomic<PageHandler> pageHandler{nullptr};
    std::atomic<BlockedHostCheck> blockedHostCheck{nullptr};
    std::atomic<RequestCheck> requestCheck{nullptr};
    std::atomic<int> listenPort{0};
    std::atomic<LogLine> logLine{nullptr};

    // One log line to the program's callback (without one, warnings and errors to stderr).
    void Log(int32_t level, const std::string& message);
    // Inside a catch block: a warning "<where>: <what the exception says>".
    void LogSwallowed(const char* where);

    // A held game page is read whole into memory and unpacked there: both are bounded, and so
    // is the whole time one page may take to arrive. The largest real pages are a few hundred
    // KB; 16 MB held or unpacked leaves a wide margin. Past the size the answer passes through
    // unchanged (or, when it cannot be passed on any more, gets a 502).
    static constexpr int64_t kDefaultMaxPageBytes = 16 * 1024 * 1024;
    static constexpr int32_t kDefaultMaxPageSeconds = 120;
    std::atomic<int64_t> maxPageBytes{kDefaultMaxPageBytes};
    std::atomic<int32_t> maxPageSeconds{kDefaultMaxPageSeconds};
    // The most bytes one held page has occupied (received storage plus unpacked text).
    std::atomic<int64_t> peakPageBytes{0};
    void NotePageBytes(int64_t bytes) {
        int64_t seen = peakPageBytes.load();
        while (bytes > seen && !peakPageBytes.compare_exchange_weak(seen, bytes)) {
        }
    }

    ImageCache& Cache() { return cache_; }

    // The current host names; a snapshot that later changes do not touch.
    std::shared_ptr<const GameHosts> Hosts() const;
    void SetHosts(const char* comSuffix, const char* ruSuffix, const char* forumHost);

    UpstreamProxy Upstream() const;
    void SetUpstream(UpstreamProxy upstream);

    // The address that replaces host:port when connecting, if one is set.
    std::optional<std::string> ResolveOverride(const std::string& host, int port) const;
    void SetResolveOverride(const std::string& host, int port, const std::string& address);
    void ClearResolveOverrides();

    void Start();
    void Stop();
    int RunningPort() const;

private:
    Library();
    ~Library();

    std::mutex lock_;  // the library lock: guards the image cache
    ImageCache cache_{lock_};

    mutable std::mutex settingsLock_;
    std::shared_ptr<const GameHosts> hosts_ = std::make_shared<const GameHosts>();
    UpstreamProxy upstream_;
    std::map<std::string, std::string> overrides_;  // "host:port" -> address

    mutable std::mutex serverLock_;
    std::unique_ptr<ProxyServer> server_;
};

}  // namespace qv::wire
