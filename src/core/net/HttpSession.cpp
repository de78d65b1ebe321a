/*
 * Creates the process-wide libcurl session once, with a share object that pools cookies, DNS
 * entries and connections between easy handles on any thread; each kind of shared data is guarded
 * by its own mutex. NewHandle builds easy handles tied to that share and to the current proxy
 * string, and TransferDone hands each finished transfer to the cookie store. The proxy and the
 * pump hook sit under one mutex. Pump runs the hook only on the thread that set it, and never
 * re-enters it on that thread.
 */
#include "core/net/HttpSession.h"

#include "core/TMyRegistry.h"

#include <curl/curl.h>

#include <array>

namespace qv {

namespace {

// One mutex per curl_lock_data value, indexed by that value; the size CURL_LOCK_DATA_LAST + 1
// covers every value up to the enum's last.
std::array<std::mutex, CURL_LOCK_DATA_LAST + 1>& ShareLocks() {
    static std::array<std::mutex, CURL_LOCK_DATA_LAST + 1> locks;
    return locks;
}

// The access kind (shared or single) is ignored, so readers of the same data also lock one another
// out.
void LockShare(CURL*, curl_lock_data data, curl_lock_access, void*) {
    ShareLocks()[static_cast<std::size_t>(data)].lock();
}

void UnlockShare(CURL*, curl_lock_data data, void*) {
    ShareLocks()[static_cast<std::size_t>(data)].unlock();
}

// Counts Pump calls under way on this thread, so a request started from inside the hook does not
// run the hook again.
thread_local int tPumpDepth = 0;

}  // namespace

HttpSession& HttpSession::Open() {
    // A function-local static: opened once, thread-safe, lives until exit.
    static HttpSession* session = [] {
        // Global initialisation runs before any other libcurl call of the session, and only once.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return new HttpSession();
    }();
    return *session;
}

namespace {
std::atomic<HttpSession*> gCurrent{nullptr};
}

HttpSession* HttpSession::Current() { return gCurrent.load(); }

HttpSession::HttpSession() {
    share_ = curl_share_init();
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, LockShare);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, UnlockShare);
    // Cookies, DNS entries and live connections are shared by every handle that sets CURLOPT_SHARE
    // to this share.
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    cookies_ = std::make_unique<CCookieStore>(share_);
    gCurrent.store(this);
}

HttpSession::~HttpSession() {
    // Cleared first, so Current() stops handing out the session before its parts are torn down;
    // the cookie store goes before the share it was given.
    gCurrent.store(nullptr);
    cookies_.reset();
    curl_share_cleanup(share_);
}

void HttpSession::SetProxy(bool enabled, const std::string& host, int port) {
    std::lock_guard lock(mutex_);
    if (enabled && !host.empty() && port > 0 && port < 65536)
        proxy_ = "http://" + host + ":" + std::to_string(port);
    else
        proxy_.clear();
}

void HttpSession::ApplySettings(const TMyRegistry& settings) {
    SetProxy(settings.proxyEnabled, settings.proxyHost, settings.proxyPort);
}

std::string HttpSession::ProxyUrl() const {
    std::lock_guard lock(mutex_);
    return proxy_;
}

void HttpSession::SetPumpHook(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    pump_ = std::move(hook);
    pumpThread_ = std::this_thread::get_id();
}

void HttpSession::Pump() {
    std::function<void()> hook;
    {
        std::lock_guard lock(mutex_);
        // Only the thread that set the hook pumps; other threads return at once.
        if (!pump_ || pumpThread_ != std::this_thread::get_id()) return;
        // The hook is copied and run outside the lock, so it may itself call SetPumpHook or
        // ProxyUrl without deadlocking.
        hook = pump_;
    }
    if (tPumpDepth > 0) return;
    ++tPumpDepth;
    hook();
    --tPumpDepth;
}

void HttpSession::ApplyProxy(CURL* h) {
    // An empty proxy string means "no proxy", also over the environment's proxy variables:
    // the program's own setting decides.
    const std::string proxy = ProxyUrl();
    curl_easy_setopt(h, CURLOPT_PROXY, proxy.c_str());
}

CURL* HttpSession::NewHandle() {
    CURL* h = curl_easy_init();
    if (!h) return nullptr;
    curl_easy_setopt(h, CURLOPT_SHARE, share_);
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");  // cookie engine on (the share's jar)
    curl_easy_setopt(h, CURLOPT_USERAGENT, kAgentName);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    // Keeps libcurl from using signals for its timeouts, which matters when handles run on several
    // threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
    // A server that stops sending for a minute ends the request (as a failure).
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
    ApplyProxy(h);
    return h;
}

void HttpSession::TransferDone() { cookies_->NoteTransferDone(); }

}  // namespace qv
