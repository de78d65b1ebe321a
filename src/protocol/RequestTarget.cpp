#include "protocol/RequestTarget.h"

#include "protocol/HostName.h"

namespace qv::wire {

bool SplitAuthority(std::string_view authority, int defaultPort, Target& out) {
    if (authority.empty() || authority.find_first_of("@ \t") != std::string_view::npos) return false;
    std::string_view host = authority;
    std::string_view port;
    if (authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return false;
            port = after.substr(1);
        }
    } else if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
        // One colon only: the host of the check and the host connected to must be the same.
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (port.find(':') != std::string_view::npos) return false;
    }
    if (host.empty()) return false;
    int value = defaultPort;
    if (!port.empty() || (defaultPort == 0)) {
        if (port.empty() || port.size() > 5) return false;
        value = 0;
        for (char c : port) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return false;
    }
    out.host = std::string(host);
    out.port = value;
    out.authority = std::string(authority);
    return true;
}

std::optional<Target> ParseAbsoluteTarget(std::string_view target) {
    if (target.size() < 7 || !AsciiIEquals(target.substr(0, 7), "http://")) return std::nullopt;
    std::string_view rest = target.substr(7);
    const size_t end = rest.find_first_of("/?#");
    Target t;
    if (!SplitAuthority(rest.substr(0, end), 80, t)) return std::nullopt;
    std::string_view path = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    path = path.substr(0, path.find('#'));
    std::string origin;
    origin.reserve(path.size() + 1);
    if (path.empty() || path.front() != '/') origin.push_back('/');
    origin.append(path.data(), path.size());
    t.originForm = std::move(origin);
    return t;
}

bool IsTunnelPort(int port) { return port == 443 || port == 8443; }

bool IsLoopbackHostName(std::string_view h) {
    if (h == "localhost" || (h.size() > 10 && h.substr(h.size() - 10) == ".localhost")) return true;
    if (h == "[::1]" || h == "[::]" || h == "0.0.0.0" || h == "0") return true;
    std::string_view v4 = h;
    if (v4.size() > 9 && v4.substr(0, 8) == "[::ffff:" && v4.back() == ']') v4 = v4.substr(8, v4.size() - 9);
    // 127.x.x.x and the short and numeric spellings resolvers accept (127.1, 2130706433).
    if (v4.substr(0, 4) == "127.") return true;
    if (!v4.empty() && v4.find_first_not_of("0123456789") == std::string_view::npos && v4.size() <= 10) {
        unsigned long long value = 0;
        for (char c : v4) value = value * 10 + static_cast<unsigned>(c - '0');
        if ((value >> 24) == 127 || value == 0) return true;
    }
    return false;
}

}  // namespace qv::wire
