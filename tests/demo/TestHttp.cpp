#include "TestHttp.h"

#include <optional>
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace qvtest {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

struct TestHttp::Impl {
    asio::io_context io;
    beast::tcp_stream stream{io};
    // Kept across Send calls, so bytes read past one response are still there for the next.
    beast::flat_buffer buffer;
};

TestHttp::TestHttp(unsigned short port) : impl_(std::make_unique<Impl>()) {
    impl_->stream.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
}

TestHttp::~TestHttp() {
    beast::error_code ignored;
    impl_->stream.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
}

HttpReply TestHttp::Send(const std::string& method, const std::string& target, const std::string& host,
                         const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body) {
    http::request<http::string_body> req;
    req.method_string(method);
    req.target(target);
    req.version(11);
    if (!host.empty()) req.set(http::field::host, host);
    for (const auto& [name, value] : headers) req.insert(name, value);
    req.body() = body;
    // Sets Content-Length, so a POST with an empty body still sends Content-Length: 0.
    if (!body.empty() || method == "POST") req.prepare_payload();
    impl_->stream.expires_after(std::chrono::seconds(10));
    http::write(impl_->stream, req);

    http::response_parser<http::string_body> parser;
    parser.body_limit(16 * 1024 * 1024);
    // A HEAD reply can announce a length but carries no body; skip stops the parser from waiting
    // for one.
    if (method == "HEAD") parser.skip(true);
    http::read(impl_->stream, impl_->buffer, parser);
    const auto& res = parser.get();
    HttpReply reply;
    reply.status = static_cast<int>(res.result_int());
    for (const auto& field : res) {
        std::string name(field.name_string());
        // Lower-cased so that Header lookups match whatever casing the server sends.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        reply.headers.emplace(name, std::string(field.value()));
    }
    reply.body = res.body();
    reply.keepAlive = res.keep_alive();
    return reply;
}

HttpReply TestHttp::Get(const std::string& host, const std::string& target, const std::string& cookie) {
    std::vector<std::pair<std::string, std::string>> headers;
    if (!cookie.empty()) headers.emplace_back("Cookie", cookie);
    return Send("GET", target, host, headers);
}

}  // namespace qvtest
