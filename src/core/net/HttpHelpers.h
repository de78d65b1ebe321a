#pragma once
// Blocking HTTP requests of the client's own (character information, forms posted for the
// user, office-site requests), on the one HTTP session. Texts are 8-bit (Windows-1251) bytes.
// Every failure gives an empty text; nothing is shown to the user. Caches are always bypassed;
// a gzip-encoded answer is unpacked.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

typedef void CURL;

namespace qv {

class HttpConnection;

struct HttpRequest {
    std::string url;
    // Extra request headers: "Name: value" lines separated by CR LF (an empty line ends them).
    std::string headers;
    bool post = false;
    std::string body;     // form data of a post, sent as application/x-www-form-urlencoded
    std::string referer;
    // Called after each piece of the body has arrived, on the requesting thread.
    std::function<void(std::size_t bytesRead, int64_t contentLength)> onProgress;
    // Asked after each piece and while waiting for one, on the requesting thread: true ends
    // the request as a failed read (a stop, or more than the caller takes).
    std::function<bool(std::size_t bytesRead, int64_t contentLength)> abort;
    // The most a gzip-encoded answer may unpack to; past it the request fails (see error).
    std::size_t maxUnpackedBytes = 0;  // 0: HttpHelpers::kMaxUnpackedBytes
};

struct HttpResponse {
    bool ok = false;            // the whole answer arrived
    long status = 0;
    int64_t contentLength = -1; // the Content-Length header of the last answer, -1 when none
    bool gzip = false;          // the answer was gzip-encoded (body is unpacked)
    std::string body;           // empty when !ok or when unpacking failed
    std::string error;          // why the request failed, when this side knows; else empty
    bool tooLarge = false;      // failed: the answer unpacks to more than the request allows
};

enum class GunzipStatus { Ok, Damaged, TooLarge };

class HttpHelpers {
public:
    // The answer to a GET of url with the extra headers; empty on any failure.
    static std::string HttpGet(const std::string& url, const std::string& headers = {});
    // The answer to a form post to http://host + path (host may carry ":port"; port 80 else).
    static std::string HttpPost(const std::string& host, const std::string& path,
                                const std::string& body, const std::string& referer);
    // As HttpPost over the caller's kept-alive connection (opened here when empty).
    static std::string HttpPostKeepAlive(const std::string& host, const std::string& path,
                                         const std::string& body, const std::string& referer,
                                         HttpConnection& connection);
    // HttpGet with the answer converted from Windows-1251 to UTF-8.
    static std::string HttpGetText(const std::string& url, const std::string& headers = {});

    // True when a Content-Encoding header value is "gzip" (any case).
    static bool IsGzipEncoded(std::string_view contentEncoding);
    // A few compressed bytes can unpack to gigabytes: an answer is unpacked only this far,
    // the size up to which the proxy holds a page whole.
    static constexpr std::size_t kMaxUnpackedBytes = 16 * 1024 * 1024;

    // Unpacks a gzip body: the header is read with its optional fields (extra data, file
    // name, comment, header checksum), the rest inflated; the trailer is not checked. Empty
    // on failure, and when it would unpack to more than kMaxUnpackedBytes.
    static std::string Gunzip(std::string_view raw);
    // The same with a limit of the caller's: out holds the text only when Ok; unpacking
    // stops as soon as the output would pass maxBytes.
    static GunzipStatus Gunzip(std::string_view raw, std::size_t maxBytes, std::string& out);

    // The general form: one request on handle (a new handle of the session when null).
    static HttpResponse Perform(const HttpRequest& request, CURL* handle = nullptr);
    // "http://" + host + path, or "" when host is not a plain host name with optional port.
    static std::string PostUrl(const std::string& host, const std::string& path);
};

}  // namespace qv
