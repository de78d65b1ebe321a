#pragma once
// The one cookie store of the client's own HTTP requests (HTTP helpers and download workers).
// The cookies live in the libcurl share of the HTTP session, so every request of every thread
// sends and receives the same cookies. The browser host keeps this store and the browser
// engine's cookies in step: it copies engine cookies in with Set/Remove, and it hears about
// cookies that answers to the client's own requests changed through the change handler.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

typedef void CURL;
typedef void CURLSH;

namespace qv {

struct HttpCookie {
    std::string domain;              // ".arenagame.com" (with subdomains) or a host name
    std::string path = "/";
    std::string name;
    std::string value;
    int64_t expires = 0;             // Unix time; 0 = session cookie
    bool includeSubdomains = false;  // true for a domain cookie
    bool secure = false;
    bool httpOnly = false;

    bool operator==(const HttpCookie&) const = default;
};

class CCookieStore {
public:
    // Called after a request of the client's own changed a cookie: (cookie, removed). Runs on
    // the thread that made the request; a handler that touches windows must post.
    using ChangeHandler = std::function<void(const HttpCookie& cookie, bool removed)>;

    explicit CCookieStore(CURLSH* share);
    ~CCookieStore();
    CCookieStore(const CCookieStore&) = delete;
    CCookieStore& operator=(const CCookieStore&) = delete;

    // Adds or replaces (same domain, path and name). No change notification.
    void Set(const HttpCookie& cookie);
    // Removes the cookie with that domain, path and name, if any. No change notification.
    void Remove(const std::string& domain, const std::string& path, const std::string& name);
    // Removes every cookie whose domain ends with domainSuffix (all cookies for an empty suffix).
    void RemoveDomain(const std::string& domainSuffix);
    void Clear();
    std::vector<HttpCookie> All() const;
    // The value of the cookie named name that a request to host would carry ("" when none).
    std::string ValueFor(const std::string& host, const std::string& name) const;

    void SetChangeHandler(ChangeHandler handler);
    // Called by the HTTP session after each transfer: compares the cookies with the last
    // known state and reports the differences.
    void NoteTransferDone();

    // One Netscape cookie-file line (as libcurl reads and writes them) and back.
    static std::string ToNetscapeLine(const HttpCookie& cookie);
    static bool FromNetscapeLine(const std::string& line, HttpCookie& cookie);

private:
    using Key = std::tuple<std::string, std::string, std::string>;  // domain, path, name
    static Key KeyOf(const HttpCookie& c) { return {c.domain, c.path, c.name}; }
    std::vector<HttpCookie> ListLocked() const;
    void AddLocked(const HttpCookie& cookie);
    void SnapshotLocked();

    mutable std::mutex mutex_;
    CURL* handle_ = nullptr;  // private handle on the share, for listing and editing
    std::map<Key, HttpCookie> known_;
    ChangeHandler handler_;
};

}  // namespace qv
