// The proxy's request and answer heads: Beast's parsers with the proxy's limits, then the
// request target as the proxy takes it apart.
#define BOOST_BEAST_USE_STD_STRING_VIEW 1
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "protocol/AddressInfo.h"
#include "protocol/HostName.h"
#include "protocol/RequestTarget.h"

namespace http = boost::beast::http;
using namespace qv::wire;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the direction; the rest is what arrives on the socket.
    const bool request = data[0] & 1;
    const boost::asio::const_buffer bytes(data + 1, size - 1);
    boost::beast::error_code ec;
    if (request) {
        http::request_parser<http::string_body> parser;
        parser.header_limit(32 * 1024);
        parser.body_limit(16 * 1024 * 1024);
        parser.eager(true);
        parser.put(bytes, ec);
        if (!parser.is_header_done()) return 0;
        const auto& req = parser.get();
        const std::string target(req.target());
        if (req.method() == http::verb::connect) {
            Target t;
            if (SplitAuthority(target, 0, t)) (void)IsLoopbackHostName(NormalizeHost(t.authority));
        } else if (auto t = ParseAbsoluteTarget(target)) {
            static const GameHosts hosts;
            const AddressInfo info = ParseAddress(target, hosts);
            if (NormalizeHost(t->authority) != info.hostName) std::abort();
        }
    } else {
        http::response_parser<http::buffer_body> parser;
        parser.header_limit(64 * 1024);
        char body[4096];
        parser.get().body().data = body;
        parser.get().body().size = sizeof body;
        parser.put(bytes, ec);
        if (parser.is_header_done()) {
            (void)parser.get().result_int();
            (void)parser.content_length();
            (void)parser.keep_alive();
        }
    }
    return 0;
}
