#pragma once
// The heads of messages the proxy passes on or answers itself: which fields belong to one
// connection only, and short plain-text answers.

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/fields.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace qv::wire {

inline bool IEquals(boost::beast::string_view a, boost::beast::string_view b) { return boost::beast::iequals(a, b); }

// The names the Connection and Proxy-Connection fields list.
std::vector<std::string_view> ConnectionTokens(const boost::beast::http::fields& fields);
// A field that belongs to one connection: a standard hop-by-hop field or one of tokens.
bool IsHopByHop(std::string_view name, const std::vector<std::string_view>& tokens);
// Appends "name: value" and its line end.
inline void AppendField(std::string& head, std::string_view name, std::string_view value) {
    head.append(name).append(": ").append(value).append("\r\n");
}
// A complete text/plain answer.
std::string PlainAnswer(int status, std::string_view reason, std::string_view text, bool keepAlive);

}  // namespace qv::wire
