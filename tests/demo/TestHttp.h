#pragma once
// A plain HTTP/1.1 client for the demo site tests: one keep-alive connection to 127.0.0.1,
// request targets sent exactly as given (origin or absolute form, even malformed paths).

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

struct HttpReply {
    int status = 0;
    std::multimap<std::string, std::string> headers;  // names in lower case
    std::string body;
    bool keepAlive = false;

    std::string Header(const std::string& lowerName) const {
        auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }
};

class TestHttp {
public:
    explicit TestHttp(unsigned short port);
    ~TestHttp();

    HttpReply Send(const std::string& method, const std::string& target, const std::string& host,
                   const std::vector<std::pair<std::string, std::string>>& headers = {},
                   const std::string& body = {});
    HttpReply Get(const std::string& host, const std::string& target, const std::string& cookie = {});

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qvtest
