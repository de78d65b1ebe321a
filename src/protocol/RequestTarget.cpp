#include "protocol/RequestTarget.h"

#include <vector>

#include "protocol/HostName.h"

namespace qv::wire {

bool SplitAuthority(std::string_view authority, int defaultPort, Target& out) {
    // Any userinfo ('@') or whitespace rejects the whole authority.
    if (authority.empty() || FindFirstOf(authority, "@ \t") != std::string_view::npos) return false;
    std::string_view host = authority;
    std::string_view port;
    if (authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        // "[::1]:8080" gives host "::1" and port "8080"; "[::1]" alone leaves the port empty.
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
        // "a:80:1" is refused here.
        if (port.find(':') != std::string_view::npos) return false;
    }
    if (host.empty()) return false;
    int value = defaultPort;
    // With defaultPort 0 (CONNECT), a missing port is an error. Otherwise a port that is given
    // must be 1 to 65535 in at most 5 digits; "080" is read as 80.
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
    const size_t end = FindFirstOf(rest, "/?#");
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

namespace {

// An IPv4 address as the system's resolver reads it: one to four parts, each decimal, octal
// (leading 0) or hexadecimal (0x), the last part filling the remaining bytes ("127.1",
// "2130706433", "0x7f.1", "0177.0.0.1").
std::optional<unsigned long long> LegacyIPv4(std::string_view h) {
    // The length cap bounds the work; a real literal is far shorter.
    if (h.empty() || h.size() > 64) return std::nullopt;
    std::vector<unsigned long long> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = h.find('.', start);
        std::string_view part = h.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (part.empty()) return std::nullopt;
        int base = 10;
        if (part.size() > 1 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
            base = 16;
            part.remove_prefix(2);
        } else if (part.size() > 1 && part[0] == '0') {
            base = 8;
            part.remove_prefix(1);
        }
        unsigned long long value = 0;
        for (char c : part) {
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0 || digit >= base) return std::nullopt;
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
            // Checking after every digit keeps value from overflowing on a long part.
            if (value > 0xffffffffULL) return std::nullopt;
        }
        parts.push_back(value);
        // A fifth part is rejected as soon as it is read.
        if (parts.size() > 4) return std::nullopt;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    unsigned long long address = 0;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i] > 255) return std::nullopt;
        // Every part but the last is one byte, placed from the top: "127.1" puts 127 << 24.
        address |= parts[i] << (24 - 8 * i);
    }
    const unsigned rest = static_cast<unsigned>(8 * (4 - (parts.size() - 1)));
    // The last part fills the remaining bytes. For "127.1", rest = 8*(4-1) = 24 and 1 >> 24 == 0,
    // so the result is 0x7f000001. A single part has rest = 32, which skips the check because the
    // part is already at most 0xffffffff.
    if (rest < 32 && parts.back() >> rest) return std::nullopt;
    return address | parts.back();
}

}  // namespace

std::optional<uint32_t> IPv4Literal(std::string_view host) {
    const auto address = LegacyIPv4(host);
    if (!address) return std::nullopt;
    return static_cast<uint32_t>(*address);
}

bool IsLoopbackHostName(std::string_view h) {
    // ".localhost" is 10 characters, so only a real suffix with a label before it matches.
    if (h == "localhost" || (h.size() > 10 && h.substr(h.size() - 10) == ".localhost")) return true;
    if (h == "[::1]" || h == "[::]" || h == "[0:0:0:0:0:0:0:1]") return true;
    std::string_view v4 = h;
    // "[::ffff:" is 8 characters plus the closing bracket, hence more than 9.
    if (v4.size() > 9 && v4.substr(0, 8) == "[::ffff:" && v4.back() == ']') {
        v4 = v4.substr(8, v4.size() - 9);
        // The mapped address written as two hexadecimal groups ("7f00:1").
        const size_t colon = v4.find(':');
        if (colon != std::string_view::npos) {
            const auto high = LegacyIPv4("0x" + std::string(v4.substr(0, colon)));
            return high && *high >= 0x7f00 && *high <= 0x7fff;
        }
    }
    // 127.0.0.0/8 and 0.0.0.0 in every spelling the resolver accepts.
    if (const auto address = LegacyIPv4(v4)) return (*address >> 24) == 127 || *address == 0;
    return false;
}

}  // namespace qv::wire
