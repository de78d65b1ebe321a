/*
 * Runs one HTTP GET or form POST on a worker. StartGet or StartPost fill the request fields and
 * start it. Execute builds the request from those fields, with a non-empty PostData selecting
 * POST. It reports progress to the main thread and records the body, the error and the size-limit
 * state, and NotifyEnd hands the result to OnTerminate. stop_ and oversized_ are atomics because
 * Stop and the abort check may run on different threads.
 */
#include "transfers/CInetFileThread.h"

#include "core/net/HttpHelpers.h"
#include "core/text/TextEscape.h"
#include "transfers/CIFileThread.h"

#include <future>
#include <limits>

namespace qv {

CInetFileThread::CInetFileThread(MainThreadPoster& poster)
    : CWorkerThread(poster), Referer(CIFileThread::MainSiteAddress()) {}

void CInetFileThread::StartGet(const std::string& url) {
    Url = url;
    // Clearing the POST fields, PostData above all, makes Execute take the GET path.
    ServerName.clear();
    ObjectName.clear();
    PostData.clear();
    Start();
}

void CInetFileThread::StartPost(const std::string& server, const std::string& object, const std::string& formData) {
    ServerName = server;
    ObjectName = object;
    // Stored escaped, so an empty formData leaves PostData empty, and Execute then takes the GET
    // path with whatever Url holds.
    PostData = TextEscape::EscapeUrl(formData);
    Start();
}

void CInetFileThread::Execute() {
    HttpRequest request;
    if (PostData.empty()) {
        if (Url.empty()) return;
        request.url = Url;
        request.headers = CIFileThread::RequestHeaders(Referer, true);
    } else {
        // An address PostUrl cannot build ends the worker with no request and an empty ResultText.
        request.url = HttpHelpers::PostUrl(ServerName, ObjectName);
        if (request.url.empty()) return;
        request.post = true;
        request.body = PostData;
        request.referer = Referer;
    }
    BytesRead = 0;
    // Runs on the worker for each piece read. It records the announced length (only when 10 or
    // more) and the bytes read, clamped to the int32 range. When OnProgress is set, it posts the
    // handler to the main thread and blocks until it has run, so the handler sees stable fields
    // and the local promise outlives its use.
    request.onProgress = [this](std::size_t bytes, int64_t contentLength) {
        // A Content-Length of one character is not taken (kept from the original rule).
        if (contentLength >= 10 && contentLength <= std::numeric_limits<int32_t>::max())
            ContentLength = static_cast<int32_t>(contentLength);
        BytesRead = bytes > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())
                        ? std::numeric_limits<int32_t>::max()
                        : static_cast<int32_t>(bytes);
        if (!OnProgress) return;
        std::promise<void> done;
        std::future<void> wait = done.get_future();
        poster_.Post([this, &done] {
            OnProgress(*this);
            done.set_value();
        });
        wait.wait();
    };
    // Polled during the transfer: the limit trips on an announced length or on bytes read above
    // MaxBytes, so with MaxBytes 1000 an announced 1001 aborts before the body arrives.
    request.abort = [this](std::size_t bytes, int64_t contentLength) {
        if (MaxBytes > 0 && (contentLength > MaxBytes || static_cast<int64_t>(bytes) > MaxBytes)) oversized_ = true;
        return stop_ || oversized_;
    };
    if (MaxBytes > 0) request.maxUnpackedBytes = static_cast<std::size_t>(MaxBytes);
    HttpResponse response = HttpHelpers::Perform(request);
    // A failed answer leaves ResultText empty, whatever body it had.
    ResultText = response.ok ? std::move(response.body) : std::string();
    Error = std::move(response.error);
    // An answer that unpacked past the limit counts as oversized only when the caller set a limit.
    if (response.tooLarge && MaxBytes > 0) oversized_ = true;
}

void CInetFileThread::NotifyEnd() {
    if (OnTerminate) OnTerminate(*this);
}

}  // namespace qv
