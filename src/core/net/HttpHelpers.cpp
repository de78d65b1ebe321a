/*
 * Runs HTTP requests with libcurl on the shared session. Perform builds the header list and
 * attaches a Transfer that the body, header and progress callbacks fill. It runs the request on a
 * new or caller-given handle, detaches its pointers again, and unpacks a gzip answer under a size
 * cap. The get and post wrappers reduce a response to its body or an empty string. The posts build
 * their address with PostUrl, which refuses any host carrying more than a name and port, and
 * during a transfer the callbacks let the request abort and pump the session.
 */
#include "core/net/HttpHelpers.h"

#include "core/Cp1251.h"
#include "core/Log.h"
#include "core/net/HttpConnection.h"
#include "core/net/HttpSession.h"

#include <curl/curl.h>
#include <zlib.h>

#include <cstdlib>

namespace qv {

namespace {

// 16 KiB of output per inflate round.
constexpr std::size_t kInflateStep = 0x4000;

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string TrimAscii(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return std::string(s.substr(b, e - b));
}

// Bytes a request line cannot carry (blanks, controls, 8-bit) are percent-escaped.
std::string SafeUrl(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (char ch : url) {
        const auto b = static_cast<unsigned char>(ch);
        // A space becomes %20 and byte 0xE9 becomes %E9. The character '%' itself passes, so
        // escapes already in the address stay as they are.
        if (b <= 32 || b >= 127) {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

// State of one Perform call, reached by the callbacks through their user pointer. contentLength -1
// means the answer gave no length.
struct Transfer {
    const HttpRequest* request = nullptr;
    HttpSession* session = nullptr;
    std::string body;
    std::string contentEncoding;
    int64_t contentLength = -1;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->body.append(data, n);
    if (t->request->onProgress) t->request->onProgress(t->body.size(), t->contentLength);
    // Returning 0 instead of n makes libcurl end the transfer with a write error, so Perform then
    // reports failure and drops the body.
    if (t->request->abort && t->request->abort(t->body.size(), t->contentLength)) return 0;
    t->session->Pump();
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {  // a new answer (after a redirect or a 100 Continue)
        // Fields of the earlier answer are dropped, so only the final answer's encoding and length
        // count.
        t->contentEncoding.clear();
        t->contentLength = -1;
        return n;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return n;
    const std::string name = LowerAscii(TrimAscii(line.substr(0, colon)));
    const std::string value = TrimAscii(line.substr(colon + 1));
    if (name == "content-encoding") {
        t->contentEncoding = value;
    } else if (name == "content-length") {
        char* end = nullptr;
        const long long v = std::strtoll(value.c_str(), &end, 10);
        // A value with no digits, such as "abc", or a negative length is ignored and leaves -1.
        if (end != value.c_str() && v >= 0) t->contentLength = v;
    }
    return n;
}

// libcurl also calls this while no data arrives, so abort and Pump still run during a stall. A
// non-zero return ends the transfer.
int OnTransferInfo(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->request->abort && t->request->abort(t->body.size(), t->contentLength)) return 1;
    t->session->Pump();
    return 0;
}

bool HasHeader(const std::string& lowerHeaders, const char* lowerName) {
    const std::string key = lowerName;
    std::size_t p = 0;
    while ((p = lowerHeaders.find(key, p)) != std::string::npos) {
        if (p == 0 || lowerHeaders[p - 1] == '\n') return true;
        p += key.size();
    }
    return false;
}

}  // namespace

bool HttpHelpers::IsGzipEncoded(std::string_view contentEncoding) {
    return LowerAscii(contentEncoding) == "gzip";
}

std::string HttpHelpers::Gunzip(std::string_view raw) {
    std::string out;
    // Any status other than Ok, damaged or too large, gives an empty string.
    return Gunzip(raw, kMaxUnpackedBytes, out) == GunzipStatus::Ok ? out : std::string();
}

GunzipStatus HttpHelpers::Gunzip(std::string_view raw, std::size_t maxBytes, std::string& out) {
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
    const std::size_t n = raw.size();
    // Header: ID1 ID2 CM FLG MTIME(4) XFL OS, then the optional fields FLG announces.
    if (n < 10 || p[0] != 0x1f || p[1] != 0x8b || p[2] != 8) return GunzipStatus::Damaged;
    const unsigned flags = p[3];
    if (flags & 0xe0) return GunzipStatus::Damaged;  // reserved bits
    std::size_t pos = 10;
    if (flags & 0x04) {  // FEXTRA
        if (pos + 2 > n) return GunzipStatus::Damaged;
        // The FEXTRA length is little-endian. Overshooting the data is caught by the check after
        // the optional fields.
        const std::size_t xlen = p[pos] | (static_cast<std::size_t>(p[pos + 1]) << 8);
        pos += 2 + xlen;
    }
    for (unsigned bit : {0x08u, 0x10u}) {  // FNAME, FCOMMENT: NUL-terminated
        if (!(flags & bit)) continue;
        while (pos < n && p[pos] != 0) ++pos;
        // Steps past the terminating NUL. An unterminated field ends one past the data and is
        // refused below.
        ++pos;
    }
    if (flags & 0x02) pos += 2;  // FHCRC
    if (pos > n) return GunzipStatus::Damaged;

    z_stream z{};
    // Negative window bits select raw deflate, because the gzip header was parsed by hand above.
    if (inflateInit2(&z, -15) != Z_OK) return GunzipStatus::Damaged;
    z.next_in = const_cast<Bytef*>(p + pos);
    z.avail_in = static_cast<uInt>(n - pos);
    unsigned char buf[kInflateStep];
    for (;;) {
        z.next_out = buf;
        z.avail_out = sizeof buf;
        const int r = inflate(&z, Z_NO_FLUSH);
        if (r == Z_MEM_ERROR || r == Z_DATA_ERROR || r == Z_NEED_DICT || r == Z_STREAM_ERROR) {
            inflateEnd(&z);
            out.clear();
            return GunzipStatus::Damaged;
        }
        const std::size_t produced = sizeof buf - z.avail_out;
        // Written as a subtraction because out.size() never exceeds maxBytes. With maxBytes 20000,
        // the first 16384 bytes fit; a second full round of 16384 exceeds the 3616 left and gives
        // TooLarge.
        if (produced > maxBytes - out.size()) {
            inflateEnd(&z);
            out.clear();
            // The partial output is released, not only cleared, so an oversized answer frees its
            // memory at once.
            out.shrink_to_fit();
            return GunzipStatus::TooLarge;
        }
        out.append(reinterpret_cast<char*>(buf), produced);
        // A round that leaves the buffer partly empty means inflate had nothing more to give,
        // which ends the loop.
        if (z.avail_out != 0) break;
    }
    inflateEnd(&z);
    return GunzipStatus::Ok;
}

std::string HttpHelpers::PostUrl(const std::string& host, const std::string& path) {
    if (host.empty()) return {};
    for (char c : host) {
        const auto b = static_cast<unsigned char>(c);
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == '_' || c == ':' || c == '[' || c == ']';
        if (!ok || b >= 127) return {};  // no user info, path or scheme smuggled in the host
    }
    std::string url = "http://" + host;
    if (path.empty() || path[0] != '/') url += '/';
    url += path;
    return url;
}

HttpResponse HttpHelpers::Perform(const HttpRequest& request, CURL* handle) {
    HttpResponse response;
    if (request.url.empty()) return response;
    HttpSession& session = HttpSession::Open();
    // Without a given handle, a fresh one is made and cleaned up at the end. A given handle stays
    // with the caller and gets the session's proxy applied again here.
    const bool own = handle == nullptr;
    CURL* h = own ? session.NewHandle() : handle;
    if (!h) return response;
    if (!own) session.ApplyProxy(h);

    // Extra headers, then the no-cache and form headers unless the caller gave them.
    struct curl_slist* headers = nullptr;
    std::string given;
    {
        // Headers come one per line, ended by LF or CRLF. Blank lines are skipped, and each kept
        // line is also added in lower case to given for HasHeader.
        std::size_t b = 0;
        const std::string& all = request.headers;
        while (b < all.size()) {
            std::size_t e = all.find('\n', b);
            if (e == std::string::npos) e = all.size();
            std::string line = all.substr(b, e - b);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) {
                headers = curl_slist_append(headers, line.c_str());
                given += LowerAscii(line) + "\n";
            }
            b = e + 1;
        }
    }
    if (!HasHeader(given, "pragma:")) headers = curl_slist_append(headers, "Pragma: no-cache");
    if (!HasHeader(given, "cache-control:")) headers = curl_slist_append(headers, "Cache-Control: no-cache");
    if (request.post) {
        if (!HasHeader(given, "content-type:"))
            headers = curl_slist_append(headers, "Content-Type:application/x-www-form-urlencoded");
        // An empty Expect header stops libcurl from sending Expect: 100-continue and waiting
        // before it sends the body.
        headers = curl_slist_append(headers, "Expect:");
    }

    Transfer t;
    t.request = &request;
    t.session = &session;
    const std::string url = SafeUrl(request.url);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    // nullptr clears a referer left on a reused handle by an earlier request.
    curl_easy_setopt(h, CURLOPT_REFERER, request.referer.empty() ? nullptr : request.referer.c_str());
    if (request.post) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // The size is set explicitly so a body with NUL bytes is sent whole. libcurl reads
        // POSTFIELDS in place, so request.body must live until the perform ends.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
    } else {
        // Switches a reused handle back from POST.
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnTransferInfo);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    // Turns on the transfer-info callback, which carries abort and Pump.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);

    const CURLcode rc = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);

    // The handle may live on (kept-alive): leave it without pointers into this call.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, nullptr);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, nullptr);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 1L);
    // The header list is freed only after the handle no longer points at it.
    curl_slist_free_all(headers);
    if (own) curl_easy_cleanup(h);
    session.TransferDone();

    response.status = status;
    response.contentLength = t.contentLength;
    // Status 0 means no answer arrived. Status and contentLength are still reported on failure.
    if (rc != CURLE_OK || status == 0) return response;  // a failed read discards what came
    response.ok = true;
    response.gzip = IsGzipEncoded(t.contentEncoding);
    if (!response.gzip) {
        response.body = std::move(t.body);
        return response;
    }
    // A request limit of 0 falls back to kMaxUnpackedBytes.
    const std::size_t limit = request.maxUnpackedBytes > 0 ? request.maxUnpackedBytes : kMaxUnpackedBytes;
    if (Gunzip(t.body, limit, response.body) == GunzipStatus::TooLarge) {
        response.ok = false;
        response.tooLarge = true;
        response.error = "the gzip-encoded answer of " + std::to_string(t.body.size()) +
                         " bytes unpacks to more than " + std::to_string(limit) + " bytes";
        // The address is logged without its query string.
        LogWarning(LogCategory::Data, "download of " + request.url.substr(0, request.url.find('?')) +
                                          " failed: " + response.error);
    }
    return response;
}

std::string HttpHelpers::HttpGet(const std::string& url, const std::string& headers) {
    HttpRequest r;
    r.url = url;
    r.headers = headers;
    HttpResponse a = Perform(r);
    // An empty result covers both a failure and an empty body.
    return a.ok ? std::move(a.body) : std::string();
}

namespace {

// The form post of both post calls: on the connection's handle when one is given (opened
// there only once the address is known to be good), else on a new handle of the session.
std::string PostForm(const std::string& host, const std::string& path, const std::string& body,
                     const std::string& referer, HttpConnection* connection) {
    HttpRequest r;
    r.url = HttpHelpers::PostUrl(host, path);
    // A refused host returns before the connection is touched, so a bad address never opens it.
    if (r.url.empty()) return {};
    r.post = true;
    r.body = body;
    r.referer = referer;
    CURL* h = nullptr;
    if (connection) {
        h = connection->Handle();
        if (!h) return {};
    }
    HttpResponse a = HttpHelpers::Perform(r, h);
    return a.ok ? std::move(a.body) : std::string();
}

}  // namespace

std::string HttpHelpers::HttpPost(const std::string& host, const std::string& path, const std::string& body,
                                  const std::string& referer) {
    return PostForm(host, path, body, referer, nullptr);
}

std::string HttpHelpers::HttpPostKeepAlive(const std::string& host, const std::string& path,
                                           const std::string& body, const std::string& referer,
                                           HttpConnection& connection) {
    // The connection's handle stays open after this call for the next post to the same server.
    return PostForm(host, path, body, referer, &connection);
}

std::string HttpHelpers::HttpGetText(const std::string& url, const std::string& headers) {
    // The answer is taken as Windows-1251 text and converted to UTF-8.
    return Cp1251::ToUtf8(HttpGet(url, headers));
}

}  // namespace qv
