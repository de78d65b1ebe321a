#pragma once
// A worker that GETs an address or POSTs a form, reporting its progress on the main thread.

#include "transfers/CWorkerThread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace qv {

class CInetFileThread : public CWorkerThread {
public:
    using Handler = std::function<void(CInetFileThread&)>;

    static CInetFileThread* New(MainThreadPoster& poster) { return new CInetFileThread(poster); }

    std::string Referer;      // default: the game's main site
    std::string ResultText;
    std::string Url;
    std::string ServerName;   // POST: host (may carry ":port")
    std::string ObjectName;   // POST: path with query
    std::string PostData;     // POST: the form data, URL-escaped
    int32_t ContentLength = -1;  // from the answer's Content-Length when it has 2 digits or more
    int32_t BytesRead = 0;
    // More than this many bytes (announced, read or unpacked) ends the download as failed;
    // 0: no limit of the caller's (a gzip-encoded answer is still unpacked only so far).
    int64_t MaxBytes = 0;
    // Why the download failed, when the HTTP side said (an answer that unpacks too far).
    std::string Error;
    // Set when the download ended because of MaxBytes.
    bool Oversized() const { return oversized_; }
    // Ends the download under way as failed (any thread); the end notification still runs.
    void Stop() { stop_ = true; }
    // Called on the main thread after each piece read; the worker waits until it returns.
    Handler OnProgress;
    Handler OnTerminate;      // main thread

    // GET of url (ServerName, ObjectName and PostData are emptied), then Start.
    void StartGet(const std::string& url);
    // POST of formData (escaped with the URL escaping before it is stored) to
    // http://server + object, then Start.
    void StartPost(const std::string& server, const std::string& object, const std::string& formData);

protected:
    explicit CInetFileThread(MainThreadPoster& poster);
    void Execute() override;
    void NotifyEnd() override;

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> oversized_{false};
};

}  // namespace qv
