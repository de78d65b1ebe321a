/*
 * Holds the library's process-wide settings and its single proxy server. The settings (game hosts,
 * upstream proxy, resolve overrides) sit under settingsLock_ and are handed out as copies or
 * shared snapshots. The server is created, queried and taken down under serverLock_. Log lines go
 * to the program's callback when one is set, and otherwise to stderr.
 */
#include "protocol/Library.h"

#include "protocol/ProxyServer.h"

#include <cstdio>
#include <exception>

namespace qv::wire {

Library& Library::Instance() {
    // Never destroyed: proxy threads may still read it while the process exits.
    static Library* library = new Library();
    return *library;
}

Library::Library() = default;

// Without a callback, level 2 prints as a warning and level 3 or more as an error; lower levels
// are dropped.
void Library::Log(int32_t level, const std::string& message) {
    if (LogLine line = logLine.load()) {
        line(level, message.c_str());
        return;
    }
    if (level >= 2) std::fprintf(stderr, "vantwire: %s: %s\n", level >= 3 ? "error" : "warning", message.c_str());
}

// Rethrows the exception being handled in order to read its message; when there is none, the text
// says "no exception". The outer catch keeps a failing allocation or log callback from escaping.
void Library::LogSwallowed(const char* where) {
    // Called from catch blocks that must not throw themselves.
    try {
        std::string text = std::string(where) + ": ";
        try {
            if (std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
            text += "no exception";
        } catch (const std::exception& e) {
            text += e.what();
        } catch (...) {
            text += "unknown exception";
        }
        Log(2, text);
    } catch (...) {
    }
}
Library::~Library() = default;

std::shared_ptr<const GameHosts> Library::Hosts() const {
    std::lock_guard lock(settingsLock_);
    return hosts_;
}

// Builds a new copy and swaps it in, so a reader holding the previous pointer keeps a consistent
// set. A null argument keeps the old value.
void Library::SetHosts(const char* comSuffix, const char* ruSuffix, const char* forumHost) {
    std::lock_guard lock(settingsLock_);
    auto hosts = std::make_shared<GameHosts>(*hosts_);
    if (comSuffix) hosts->comSuffix = comSuffix;
    if (ruSuffix) hosts->ruSuffix = ruSuffix;
    if (forumHost) hosts->forumHost = forumHost;
    hosts_ = std::move(hosts);
}

UpstreamProxy Library::Upstream() const {
    std::lock_guard lock(settingsLock_);
    return upstream_;
}

void Library::SetUpstream(UpstreamProxy upstream) {
    std::lock_guard lock(settingsLock_);
    // An empty host, or a port outside 1..65535, clears the setting, which callers read as no
    // upstream proxy.
    if (upstream.host.empty() || upstream.port <= 0 || upstream.port > 65535) upstream = {};
    upstream_ = std::move(upstream);
}

// The key is the host and port joined by ":", e.g. "a.example:443". The host is matched as given,
// without normalising.
std::optional<std::string> Library::ResolveOverride(const std::string& host, int port) const {
    std::lock_guard lock(settingsLock_);
    auto it = overrides_.find(host + ":" + std::to_string(port));
    if (it == overrides_.end()) return std::nullopt;
    return it->second;
}

void Library::SetResolveOverride(const std::string& host, int port, const std::string& address) {
    std::lock_guard lock(settingsLock_);
    const std::string key = host + ":" + std::to_string(port);
    if (address.empty())
        overrides_.erase(key);
    else
        overrides_[key] = address;
}

void Library::ClearResolveOverrides() {
    std::lock_guard lock(settingsLock_);
    overrides_.clear();
}

void Library::Start() {
    std::lock_guard lock(serverLock_);
    // A second Start while a server is running does nothing. When Listen fails, server_ stays
    // empty, so a later Start tries again.
    if (server_) return;
    auto server = std::make_unique<ProxyServer>(*this);
    if (server->Listen(listenPort.load())) server_ = std::move(server);
}

void Library::Stop() {
    std::unique_ptr<ProxyServer> server;
    {
        // The server is taken out under the lock and shut down after the lock is released, so
        // serverLock_ is not held while Shutdown runs, and a Start may create a new server
        // meanwhile.
        std::lock_guard lock(serverLock_);
        server = std::move(server_);
    }
    if (server) server->Shutdown();
}

int Library::RunningPort() const {
    std::lock_guard lock(serverLock_);
    return server_ ? server_->Port() : 0;
}

}  // namespace qv::wire
