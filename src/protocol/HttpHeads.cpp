/*
 * Builds the parts of message heads that the proxy needs: the set of fields that must not reach
 * the next hop, and short text/plain answers written out in full.
 */
#include "protocol/HttpHeads.h"

#include <boost/beast/http/rfc7230.hpp>

#include <algorithm>
#include <array>

namespace qv::wire {

namespace http = boost::beast::http;

namespace {

// Fields that belong to one connection, plus those the Connection field names.
constexpr std::array<std::string_view, 8> kHopByHop = {"connection", "proxy-connection", "keep-alive", "te",
                                                       "trailer", "upgrade", "proxy-authorization",
                                                       "proxy-authenticate"};

}  // namespace

// Walks every instance of Connection and Proxy-Connection and splits each comma list; find gives
// the first instance and the loop goes on while the name still matches. The views point into the
// values of fields and are valid only while they are.
std::vector<std::string_view> ConnectionTokens(const http::fields& fields) {
    std::vector<std::string_view> names;
    for (auto field : {http::field::connection, http::field::proxy_connection}) {
        for (auto it = fields.find(field); it != fields.end() && it->name() == field; ++it) {
            for (auto token : http::token_list{it->value()}) names.push_back(token);
        }
    }
    return names;
}

// The test ignores case and runs against both the fixed list and the tokens.
bool IsHopByHop(std::string_view name, const std::vector<std::string_view>& tokens) {
    return std::any_of(kHopByHop.begin(), kHopByHop.end(), [&](std::string_view n) { return IEquals(name, n); }) ||
           std::any_of(tokens.begin(), tokens.end(), [&](std::string_view n) { return IEquals(name, n); });
}

// PlainAnswer(403, "Forbidden", "Host blocked.\n", false) gives a 403 status line, Content-Length:
// 14 and Connection: close, then a blank line and the text.
std::string PlainAnswer(int status, std::string_view reason, std::string_view text, bool keepAlive) {
    std::string out = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
                      "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                      std::to_string(text.size()) + "\r\n";
    if (!keepAlive) out += "Connection: close\r\n";
    out += "\r\n";
    out += text;
    return out;
}

}  // namespace qv::wire
