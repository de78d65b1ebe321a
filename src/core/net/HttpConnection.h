#pragma once
// A kept-alive connection for a series of posts to one server (HttpHelpers::HttpPostKeepAlive).
// Created empty by the caller; the first post opens it; it stays open until the object goes.

typedef void CURL;

namespace qv {

class HttpConnection {
public:
    HttpConnection() = default;
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    bool IsOpen() const { return handle_ != nullptr; }
    // The handle, created on the session when empty; nullptr when that fails.
    CURL* Handle();
    void Close();

private:
    CURL* handle_ = nullptr;
};

}  // namespace qv
