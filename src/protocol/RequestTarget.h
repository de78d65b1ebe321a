#pragma once
// The target of a proxied request: the absolute "http://" address of a GET or POST, or the
// "host:port" of a CONNECT, taken apart into what the proxy connects to.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv::wire {

struct Target {
    std::string host;        // as written (brackets of an IPv6 literal removed)
    int port = 80;
    std::string authority;   // as it stood in the address, for a missing Host field
    std::string originForm;  // path and query
};

// "host[:port]" or "[v6]:port"; false on anything else. defaultPort 0 means the port is
// required (CONNECT).
bool SplitAuthority(std::string_view authority, int defaultPort, Target& out);
// An absolute "http://" address (scheme in any case); nothing for anything else.
std::optional<Target> ParseAbsoluteTarget(std::string_view target);

// An IPv4 address as the system's resolver reads it: one to four parts, each decimal, octal
// (leading 0) or hexadecimal (0x), the last part filling the remaining bytes ("127.1",
// "2130706433", "0x7f.1", "0177.0.0.1"); nothing for anything else.
std::optional<uint32_t> IPv4Literal(std::string_view host);

// The ports a browser opens tunnels to (TLS); other ports need a resolve override.
bool IsTunnelPort(int port);
// Loopback and unspecified hosts by normalised name or literal address ("localhost",
// 127.0.0.0/8, [::1], 0.0.0.0, [::], [::ffff:127.x]): a tunnel there would reach the proxy
// itself or local services.
bool IsLoopbackHostName(std::string_view normalizedHost);

}  // namespace qv::wire
