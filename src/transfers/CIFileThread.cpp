/*
 * Runs one GET with the client's fixed headers: Execute fetches Url into ResultText, and NotifyEnd
 * passes the finished worker to OnTerminate.
 */
#include "transfers/CIFileThread.h"

#include "core/Deployment.h"
#include "core/net/HttpHelpers.h"

namespace qv {

CIFileThread::CIFileThread(MainThreadPoster& poster) : CWorkerThread(poster), Referer(MainSiteAddress()) {}

std::string CIFileThread::MainSiteAddress() { return "http://" + Hosts().mainHost + "/"; }

std::string CIFileThread::RequestHeaders(const std::string& referer, bool blankLine) {
    std::string h = "Referer: " + referer + "\r\n";
    h += "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.2; .NET CLR 1.1.4322; .NET CLR 1.0.3705)\r\n";
    h += "Accept: */*\r\n";
    h += "Connection: close\r\n";
    if (blankLine) h += "\r\n";
    return h;
}

void CIFileThread::Execute() {
    // Without an address no request is made, and ResultText stays empty.
    if (Url.empty()) return;
    // The header block is passed without the closing empty line.
    ResultText = HttpHelpers::HttpGet(Url, RequestHeaders(Referer, false));
}

void CIFileThread::NotifyEnd() {
    if (OnTerminate) OnTerminate(*this);
}

}  // namespace qv
