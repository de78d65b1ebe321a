#pragma once
// One request and its answer as the site's pages see them, free of the network library.

#include <string>
#include <utility>
#include <vector>

namespace qvdemo {

struct HttpRequest {
    std::string method;       // "GET", "POST", "HEAD" ...
    std::string host;         // lower case, without port
    std::string path;         // raw path, without the query, still percent-encoded
    std::string query;        // raw query after '?', empty when none
    std::string cookie;       // the Cookie header
    std::string body;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;  // extra headers (Set-Cookie, Location ...)
    std::string body;
};

}  // namespace qvdemo
