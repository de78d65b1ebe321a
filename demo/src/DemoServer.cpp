/*
 * Serves HTTP/1.1 on the loopback address with Boost.Beast: the acceptor hands each connection to
 * a Session, which reads one request, turns it into an HttpRequest, lets the SiteRouter answer it,
 * and writes the reply before reading the next. Nothing else owns a Session. It stays alive
 * through the shared pointer captured in each of its pending callbacks. All work runs on the one
 * io_context that Run drives. Stop posts its shutdown onto that context, and SIGINT or SIGTERM
 * calls Stop.
 */
#include "DemoServer.h"

#include <csignal>
#include <optional>
#include <utility>
#include <iostream>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "SiteRouter.h"
#include "UrlText.h"

namespace qvdemo {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Splits a request target (origin form "/p?q" or absolute form "http://host/p?q") and finds
// the host it is meant for.
void SplitTarget(std::string target, const std::string& hostHeader, HttpRequest& out) {
    std::string host = hostHeader;
    const std::string lower = UrlText::LowerAscii(target.substr(0, 8));
    if (lower.rfind("http://", 0) == 0) {
        target = target.substr(7);
        const size_t slash = target.find('/');
        host = target.substr(0, slash);
        target = slash == std::string::npos ? "/" : target.substr(slash);
    }
    const size_t colon = host.rfind(':');
    if (colon != std::string::npos && host.find(']') == std::string::npos) host = host.substr(0, colon);
    while (!host.empty() && host.back() == '.') host.pop_back();
    out.host = UrlText::LowerAscii(host);
    const size_t q = target.find('?');
    out.path = target.substr(0, q);
    out.query = q == std::string::npos ? std::string() : target.substr(q + 1);
    const size_t hash = out.query.find('#');
    if (hash != std::string::npos) out.query.resize(hash);
}

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, SiteRouter& router) : stream_(std::move(socket)), router_(router) {}

    void Start() { Read(); }

private:
    void Read() {
        // A Beast parser takes a single message, so each request gets a fresh one, and the
        // 120-second deadline starts again for it.
        parser_.emplace();
        parser_->body_limit(4 * 1024 * 1024);
        stream_.expires_after(std::chrono::seconds(120));
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (ec) {
            // Closed, reset, timed-out or cancelled connections just shut down; any other read
            // error gets a 400 sent with keep-alive off, so Write closes afterwards.
            if (ec != http::error::end_of_stream && ec != beast::error::timeout && ec != asio::error::eof &&
                ec != asio::error::connection_reset && ec != asio::error::operation_aborted) {
                SendError(http::status::bad_request, "Bad request\n");
                return;
            }
            Close();
            return;
        }
        const auto& req = parser_->get();
        HttpRequest request;
        request.method = std::string(req.method_string());
        SplitTarget(std::string(req.target()), std::string(req[http::field::host]), request);
        request.cookie = std::string(req[http::field::cookie]);
        request.body = req.body();
        // HEAD is routed as a GET, so pages need no case of their own; its body is left out below.
        const bool head = req.method() == http::verb::head;
        if (head) request.method = "GET";

        HttpResponse answer;
        // An exception from the router becomes a 500 plain-text answer instead of ending the
        // session.
        try {
            answer = router_.Handle(request);
        } catch (const std::exception& e) {
            answer.status = 500;
            answer.contentType = "text/plain";
            answer.body = std::string("Internal error: ") + e.what() + "\n";
        }
        auto res = std::make_shared<http::response<http::string_body>>();
        res->version(req.version());
        res->result(static_cast<unsigned>(answer.status));
        res->set(http::field::server, "arenagame-demo");
        if (!answer.contentType.empty()) res->set(http::field::content_type, answer.contentType);
        for (const auto& [name, value] : answer.headers) res->insert(name, value);
        res->keep_alive(req.keep_alive());
        // The length is taken before the body is moved, so a HEAD reply sends no body yet reports
        // the GET body's size.
        const std::size_t length = answer.body.size();
        if (!head) res->body() = std::move(answer.body);
        res->content_length(length);
        Write(res);
    }

    void Write(std::shared_ptr<http::response<http::string_body>> res) {
        // Capturing res keeps the response alive until the write completes; a write error or a
        // reply without keep-alive ends the connection, otherwise the next request is read.
        http::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
            if (ec || !res->keep_alive()) {
                self->Close();
                return;
            }
            self->Read();
        });
    }

    void SendError(http::status status, const char* text) {
        auto res = std::make_shared<http::response<http::string_body>>(status, 11);
        res->set(http::field::content_type, "text/plain");
        res->keep_alive(false);
        res->body() = text;
        res->prepare_payload();
        Write(res);
    }

    // Only the sending half is shut down; with no callback queued the session's last shared
    // pointer goes, and the socket with it.
    void Close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    SiteRouter& router_;
};

}  // namespace

struct DemoServer::Impl {
    // io is declared before acceptor and signals, so it exists when they are built from it.
    explicit Impl(SiteRouter& r) : router(r), acceptor(io), signals(io, SIGINT, SIGTERM) {}

    void Accept() {
        // Each completion queues the next accept; only a cancelled accept or a closed acceptor
        // ends the chain, letting io.run run out of work.
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec) {
                if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
            } else {
                std::make_shared<Session>(std::move(socket), router)->Start();
            }
            Accept();
        });
    }

    SiteRouter& router;
    asio::io_context io;
    tcp::acceptor acceptor;
    asio::signal_set signals;
};

DemoServer::DemoServer(SiteRouter& router) : impl_(std::make_unique<Impl>(router)) {}

DemoServer::~DemoServer() = default;

// Port 0 lets the system choose, and the port actually bound is read back from local_endpoint.
unsigned short DemoServer::Listen(unsigned short port) {
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    impl_->acceptor.open(endpoint.protocol());
    impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen(asio::socket_base::max_listen_connections);
    return impl_->acceptor.local_endpoint().port();
}

void DemoServer::Run() {
    impl_->signals.async_wait([this](beast::error_code ec, int) {
        if (!ec) Stop();
    });
    impl_->Accept();
    impl_->io.run();
}

void DemoServer::Stop() {
    // Posting runs the shutdown on the io_context's thread, so Stop may be called from another
    // thread; io.stop makes run return even while sessions are open.
    asio::post(impl_->io, [this] {
        beast::error_code ignored;
        impl_->acceptor.close(ignored);
        impl_->signals.cancel(ignored);
        impl_->io.stop();
    });
}

}  // namespace qvdemo
