#pragma once
// A worker that GETs one address with the client's download headers; ResultText holds the
// page (empty on failure) when its end notification runs on the main thread.

#include "transfers/CWorkerThread.h"

#include <functional>
#include <string>

namespace qv {

class CIFileThread : public CWorkerThread {
public:
    using EndHandler = std::function<void(CIFileThread&)>;

    // A new worker (it frees itself after its end notification).
    static CIFileThread* New(MainThreadPoster& poster) { return new CIFileThread(poster); }

    std::string Referer;     // default: the game's main site
    std::string ResultText;
    std::string Url;         // used unchanged
    EndHandler OnTerminate;  // main thread

    // The request headers of the client's downloads, each ending with CR LF; with
    // blankLine an empty line ends the block.
    static std::string RequestHeaders(const std::string& referer, bool blankLine);
    // "http://" + the game's main site + "/".
    static std::string MainSiteAddress();

protected:
    explicit CIFileThread(MainThreadPoster& poster);
    void Execute() override;
    void NotifyEnd() override;
};

}  // namespace qv
