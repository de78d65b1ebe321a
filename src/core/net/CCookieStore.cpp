/*
 * Keeps the client's cookies in libcurl's shared jar through one private easy handle. Reading
 * lists the jar as Netscape lines and parses them, and writing feeds lines back; removal empties
 * the jar and re-adds the cookies that stay. The mutex guards the handle, the snapshot known_ and
 * the handler. Set, Remove and RemoveDomain refresh known_ after editing, and Clear empties it, so
 * their own edits are never reported. NoteTransferDone compares the jar with known_ after a
 * request and hands each difference to the change handler.
 */
#include "core/net/CCookieStore.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <sstream>

namespace qv {

namespace {

constexpr const char kHttpOnlyPrefix[] = "#HttpOnly_";

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Cookie fields must not break the line format.
std::string Clean(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\t' && c != '\r' && c != '\n' && c != '\0') out += c;
    return out;
}

}  // namespace

CCookieStore::CCookieStore(CURLSH* share) {
    handle_ = curl_easy_init();
    if (handle_) {
        curl_easy_setopt(handle_, CURLOPT_SHARE, share);
        // An empty cookie file name turns on libcurl's cookie engine for this handle without
        // reading any file.
        curl_easy_setopt(handle_, CURLOPT_COOKIEFILE, "");
    }
}

CCookieStore::~CCookieStore() {
    if (handle_) curl_easy_cleanup(handle_);
}

// Field order is domain, subdomain flag, path, secure flag, expiry, name, value. An HttpOnly
// cookie gets the prefix before its domain, and an empty path is written as "/".
std::string CCookieStore::ToNetscapeLine(const HttpCookie& c) {
    std::string line;
    if (c.httpOnly) line += kHttpOnlyPrefix;
    line += Clean(c.domain);
    line += c.includeSubdomains ? "\tTRUE\t" : "\tFALSE\t";
    line += c.path.empty() ? std::string("/") : Clean(c.path);
    line += c.secure ? "\tTRUE\t" : "\tFALSE\t";
    line += std::to_string(c.expires);
    line += '\t';
    line += Clean(c.name);
    line += '\t';
    line += Clean(c.value);
    return line;
}

bool CCookieStore::FromNetscapeLine(const std::string& line, HttpCookie& c) {
    std::vector<std::string> f;
    std::size_t b = 0;
    for (;;) {
        const std::size_t t = line.find('\t', b);
        f.push_back(line.substr(b, t == std::string::npos ? std::string::npos : t - b));
        if (t == std::string::npos) break;
        b = t + 1;
    }
    // A line with only six fields, with nothing after the name, is read as an empty value. Any
    // other count is refused before c is touched.
    if (f.size() == 6) f.emplace_back();  // empty value
    if (f.size() != 7) return false;
    c = HttpCookie{};
    std::string domain = f[0];
    // "#HttpOnly_.b.test" gives httpOnly true and domain ".b.test".
    if (domain.rfind(kHttpOnlyPrefix, 0) == 0) {
        c.httpOnly = true;
        domain.erase(0, sizeof kHttpOnlyPrefix - 1);
    }
    c.domain = domain;
    c.includeSubdomains = f[1] == "TRUE";
    c.path = f[2];
    c.secure = f[3] == "TRUE";
    // A non-numeric expiry parses as 0, which means a session cookie.
    c.expires = std::strtoll(f[4].c_str(), nullptr, 10);
    c.name = f[5];
    c.value = f[6];
    return true;
}

std::vector<HttpCookie> CCookieStore::ListLocked() const {
    std::vector<HttpCookie> out;
    if (!handle_) return out;
    struct curl_slist* list = nullptr;
    // A failed query gives an empty list, as if the jar held nothing.
    if (curl_easy_getinfo(handle_, CURLINFO_COOKIELIST, &list) != CURLE_OK) return out;
    // An expired cookie stays in libcurl's jar until its next clean-up: it is gone for us.
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    for (struct curl_slist* p = list; p; p = p->next) {
        HttpCookie c;
        // Session cookies (expires 0) are always kept. A cookie with expires 100 is dropped once
        // the clock passes 100.
        if (p->data && FromNetscapeLine(p->data, c) && (c.expires == 0 || c.expires > now))
            out.push_back(std::move(c));
    }
    curl_slist_free_all(list);
    return out;
}

void CCookieStore::AddLocked(const HttpCookie& cookie) {
    // A cookie without a name or a domain is ignored without notice.
    if (!handle_ || cookie.name.empty() || cookie.domain.empty()) return;
    const std::string line = ToNetscapeLine(cookie);
    curl_easy_setopt(handle_, CURLOPT_COOKIELIST, line.c_str());
}

void CCookieStore::SnapshotLocked() {
    known_.clear();
    for (auto& c : ListLocked()) known_[KeyOf(c)] = c;
}

void CCookieStore::Set(const HttpCookie& cookie) {
    std::lock_guard lock(mutex_);
    AddLocked(cookie);
    // Refreshing the snapshot after the edit keeps NoteTransferDone from reporting this change
    // back.
    SnapshotLocked();
}

void CCookieStore::Remove(const std::string& domain, const std::string& path, const std::string& name) {
    std::lock_guard lock(mutex_);
    auto all = ListLocked();
    const auto before = all.size();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const HttpCookie& c) {
                                 // Exact, case-sensitive match on all three fields.
                                 return c.domain == domain && c.path == path && c.name == name;
                             }),
              all.end());
    // The jar is rebuilt only when something matched, so a miss leaves it as it was.
    if (all.size() != before && handle_) {
        // libcurl has no single-cookie removal: empty the jar and put the rest back.
        curl_easy_setopt(handle_, CURLOPT_COOKIELIST, "ALL");
        for (const auto& c : all) AddLocked(c);
    }
    SnapshotLocked();
}

void CCookieStore::RemoveDomain(const std::string& domainSuffix) {
    std::lock_guard lock(mutex_);
    auto all = ListLocked();
    // Matching ignores case: suffix "B.test" removes ".b.test" and "a.b.test", and an empty suffix
    // matches every domain.
    const std::string suffix = Lower(domainSuffix);
    const auto before = all.size();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const HttpCookie& c) { return EndsWith(Lower(c.domain), suffix); }),
              all.end());
    if (all.size() != before && handle_) {
        curl_easy_setopt(handle_, CURLOPT_COOKIELIST, "ALL");
        for (const auto& c : all) AddLocked(c);
    }
    SnapshotLocked();
}

void CCookieStore::Clear() {
    std::lock_guard lock(mutex_);
    if (handle_) curl_easy_setopt(handle_, CURLOPT_COOKIELIST, "ALL");
    // known_ is emptied directly rather than re-listed, because the jar is now empty.
    known_.clear();
}

std::vector<HttpCookie> CCookieStore::All() const {
    std::lock_guard lock(mutex_);
    return ListLocked();
}

std::string CCookieStore::ValueFor(const std::string& host, const std::string& name) const {
    const std::string h = Lower(host);
    std::string best;
    std::size_t bestPath = 0;
    bool found = false;
    // All() takes the lock itself, so this method holds no lock of its own.
    for (const auto& c : All()) {
        if (c.name != name) continue;
        std::string d = Lower(c.domain);
        bool match = false;
        // A subdomain cookie for ".b.test" matches the hosts "b.test" and "a.b.test"; a host
        // cookie matches its own host only. Paths are never compared with a request path. Among
        // the matches the longest path wins, and the first one found wins a tie.
        if (c.includeSubdomains) {
            if (!d.empty() && d[0] == '.') d.erase(0, 1);
            match = h == d || EndsWith(h, "." + d);
        } else {
            match = h == d;
        }
        if (match && (!found || c.path.size() > bestPath)) {
            best = c.value;
            bestPath = c.path.size();
            found = true;
        }
    }
    return best;
}

void CCookieStore::SetChangeHandler(ChangeHandler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void CCookieStore::NoteTransferDone() {
    std::vector<std::pair<HttpCookie, bool>> changes;
    ChangeHandler handler;
    {
        std::lock_guard lock(mutex_);
        std::map<Key, HttpCookie> now;
        for (auto& c : ListLocked()) now[KeyOf(c)] = c;
        // New cookies and cookies whose fields changed are reported as (cookie, false). Cookies no
        // longer in the jar, expired ones included, are reported as (cookie, true).
        for (const auto& [k, c] : now) {
            auto it = known_.find(k);
            if (it == known_.end() || !(it->second == c)) changes.emplace_back(c, false);
        }
        for (const auto& [k, c] : known_)
            if (!now.count(k)) changes.emplace_back(c, true);
        known_ = std::move(now);
        // The handler is copied under the lock and called after the lock is released, so it can
        // call back into the store without deadlocking on the mutex.
        handler = handler_;
    }
    if (handler)
        for (const auto& [c, removed] : changes) handler(c, removed);
}

}  // namespace qv
