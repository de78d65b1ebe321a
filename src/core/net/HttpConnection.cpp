/*
 * Holds one easy handle, created from the session on first use, that each keep-alive post reuses
 * until Close or destruction.
 */
#include "core/net/HttpConnection.h"

#include "core/net/HttpSession.h"

#include <curl/curl.h>

namespace qv {

HttpConnection::~HttpConnection() { Close(); }

CURL* HttpConnection::Handle() {
    if (!handle_) handle_ = HttpSession::Open().NewHandle();
    return handle_;
}

void HttpConnection::Close() {
    if (handle_) curl_easy_cleanup(handle_);
    handle_ = nullptr;
}

}  // namespace qv
