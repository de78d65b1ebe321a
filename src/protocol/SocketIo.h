#pragma once
// Reads and writes of a connection's non-blocking sockets, tried at once and waiting through the
// event loop only when the kernel says so.

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace qv::wire {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

inline auto Tok(beast::error_code& ec) { return asio::redirect_error(asio::use_awaitable, ec); }

inline bool WouldBlock(const beast::error_code& ec) {
    return ec == asio::error::would_block || ec == asio::error::try_again;
}

// The sockets are non-blocking: what the kernel takes at once is written without a trip through
// the event loop, and a large answer goes in one call (asio's own writes stop at 64 KB a call).
// When the kernel is full the rest goes through the loop as a write, not as a wait for
// writability: asio re-registers the socket with the kernel for every wait, never for a write.
template <class Buffers>
asio::awaitable<beast::error_code> WriteNow(tcp::socket& socket, const Buffers& buffers) {
    beast::buffers_suffix<Buffers> rest(buffers);
    beast::error_code ec;
    while (beast::buffer_bytes(rest) > 0) {
        size_t n = socket.write_some(rest, ec);
        if (WouldBlock(ec)) {
            ec = {};
            n = co_await socket.async_write_some(rest, Tok(ec));
        }
        if (ec) co_return ec;
        rest.consume(n);
    }
    co_return ec;
}

// WriteNow for a message serializer; ends with need_buffer when a buffer body wants its next piece.
template <class Serializer>
asio::awaitable<beast::error_code> WriteMessageNow(tcp::socket& socket, Serializer& sr) {
    beast::error_code ec;
    while (!sr.is_done()) {
        size_t sent = 0;
        sr.next(ec, [&](beast::error_code& e, const auto& buffers) { sent = socket.write_some(buffers, e); });
        if (WouldBlock(ec)) {
            co_await socket.async_wait(tcp::socket::wait_write, Tok(ec));
            if (ec) co_return ec;
            continue;
        }
        if (ec) co_return ec;
        sr.consume(sent);
    }
    co_return ec;
}

// Beast's read_some for a parser, the read likewise tried at once: input the parser can use goes
// in until it wants more, which is then read, waiting only when nothing has arrived. The wait is
// a read through the event loop (a wait for readability would re-register the socket with the
// kernel each time). waitFirst skips the first try where nothing can have arrived yet (the
// request has only just gone out, or the answer to the last one).
template <bool isRequest>
asio::awaitable<beast::error_code> ReadSomeNow(tcp::socket& socket, beast::flat_buffer& buffer,
                                               http::basic_parser<isRequest>& parser, size_t maxRead = 64 * 1024,
                                               bool waitFirst = false) {
    beast::error_code ec;
    bool parse = buffer.size() > 0;
    waitFirst = waitFirst && !parse;
    for (;;) {
        if (parse) {
            buffer.consume(parser.put(buffer.data(), ec));
            if (ec != http::error::need_more) co_return ec;
            ec = {};
        }
        const size_t size = beast::read_size(buffer, maxRead);
        if (size == 0) co_return beast::error_code(http::error::buffer_overflow);
        size_t n = 0;
        if (!waitFirst) n = socket.read_some(buffer.prepare(size), ec);
        if (waitFirst || WouldBlock(ec)) {
            ec = {};
            n = co_await socket.async_read_some(buffer.prepare(size), Tok(ec));
        }
        waitFirst = false;
        if (ec == asio::error::eof) {
            if (!parser.got_some()) co_return beast::error_code(http::error::end_of_stream);
            ec = {};
            parser.put_eof(ec);
            co_return ec;
        }
        if (ec) co_return ec;
        buffer.commit(n);
        parse = true;
    }
}

template <bool isRequest>
asio::awaitable<beast::error_code> ReadHeaderNow(tcp::socket& socket, beast::flat_buffer& buffer,
                                                 http::basic_parser<isRequest>& parser, size_t maxRead = 64 * 1024,
                                                 bool waitFirst = false) {
    beast::error_code ec;
    while (!ec && !parser.is_header_done()) {
        ec = co_await ReadSomeNow(socket, buffer, parser, maxRead, waitFirst);
        waitFirst = false;
    }
    co_return ec;
}

inline bool IsSyntaxError(const beast::error_code& ec) {
    if (ec.category() != http::make_error_code(http::error::bad_method).category()) return false;
    return ec != http::error::end_of_stream && ec != http::error::partial_message;
}

}  // namespace qv::wire
