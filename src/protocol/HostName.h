#pragma once
// Host names as they are compared: every test of a host (game domain, forum host, blocked host)
// works on the normalised name, so that the spelling of an address cannot change the answer.
// Header only: the program's side (the blocked-host list) uses the same rule without linking
// the library's internals.

#include <string>
#include <string_view>

namespace qv::wire {

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool AsciiIEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// Position of the first character of text that is one of set; npos when there is none.
// (std::string_view::find_first_of looks each character up in the set with a library call,
// which costs more than the whole host name on the proxy's path.)
inline size_t FindFirstOf(std::string_view text, std::string_view set) {
    for (size_t i = 0; i < text.size(); ++i)
        for (char c : set)
            if (text[i] == c) return i;
    return std::string_view::npos;
}

// Position of the first "http://" in text, letters in any case; npos when there is none.
inline size_t FindHttpScheme(std::string_view text) {
    constexpr std::string_view kScheme = "http://";
    for (size_t i = 0; i + kScheme.size() <= text.size(); ++i)
        if (AsciiIEquals(text.substr(i, kScheme.size()), kScheme)) return i;
    return std::string_view::npos;
}

// The host of an authority or host text: user information, port and trailing dots removed,
// lower case. "User@Blocked.Example.:80" gives "blocked.example". The host ends at "/", "?",
// "#" or the port's ":". An IPv6 literal, with or without its brackets, comes out in brackets
// ("[::1]"), so that normalising a normalised name changes nothing.
inline std::string NormalizeHost(std::string_view text) {
    const size_t end = FindFirstOf(text, "/?#");
    std::string_view authority = text.substr(0, end);
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    bool literal = false;
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        host = host.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        literal = true;
    } else if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
        // One colon separates the port; more make an IPv6 literal written without brackets.
        if (host.find(':', colon + 1) == std::string_view::npos)
            host = host.substr(0, colon);
        else
            literal = true;
    }
    std::string out(host.size(), '\0');
    size_t n = 0;
    for (char c : host)
        if (c != '[' && c != ']') out[n++] = AsciiLower(c);  // stray brackets belong to no name
    while (n > 0 && out[n - 1] == '.') --n;
    out.resize(n);
    if (literal && out.find(':') != std::string::npos) out = "[" + out + "]";
    return out;
}

// Length of the scheme that starts text (letters, digits, "+", "-", "." after a first
// letter, up to a ":"), without the ":"; 0 when text does not start with one.
inline size_t SchemeLength(std::string_view text) {
    size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) continue;
        break;
    }
    return i > 0 && i < text.size() && text[i] == ':' ? i : 0;
}

// The authority of an absolute http:// or https:// address (the scheme at the start, any
// case), as a browser splits it: it ends at "/", "?", "#" or "\" (a path separator in web
// addresses). False for any other scheme or a text without one. Nothing later in the text
// counts: "https://a.example/?http://b.example/" has the authority "a.example".
inline bool WebAuthority(std::string_view address, std::string_view& authority) {
    const size_t length = SchemeLength(address);
    if (length == 0 || address.substr(length, 3) != "://") return false;
    const std::string_view scheme = address.substr(0, length);
    if (!AsciiIEquals(scheme, "http") && !AsciiIEquals(scheme, "https")) return false;
    authority = address.substr(length + 3);
    authority = authority.substr(0, FindFirstOf(authority, "/?#\\"));
    return true;
}

// The normalised host of an address, the one reading of addresses in the program. An http://
// or https:// address gives the host of its authority (user information and port dropped);
// an address of any other scheme ("ftp://", "res://", "javascript:", "about:") gives none; a
// text without a scheme is read as "user@host[:port][/...]" (a host as the proxy hands it, a
// name of the blocked-host list). A "name:" followed by a digit or ":", or with an "@" after
// it, is a host with a port, an address literal or user information, not a scheme.
inline std::string HostOfAddress(std::string_view address) {
    std::string_view authority;
    if (WebAuthority(address, authority)) return NormalizeHost(authority);
    if (const size_t length = SchemeLength(address); length != 0) {
        const char next = length + 1 < address.size() ? address[length + 1] : '\0';
        const std::string_view bare = address.substr(0, FindFirstOf(address, "/?#"));
        if (!(next >= '0' && next <= '9') && next != ':' && bare.find('@') == std::string_view::npos) return {};
    }
    return NormalizeHost(address);
}

// True when the normalised host is the domain or lies below it at a label boundary. domain
// may be given with or without its leading dot; an empty domain matches nothing.
inline bool HostIsInDomain(std::string_view normalizedHost, std::string_view domain) {
    while (!domain.empty() && domain.front() == '.') domain.remove_prefix(1);
    // A domain already in its normal form (the usual case: the program hands them in so) is
    // used as it is, without a copy.
    bool normal = domain.empty() || domain.back() != '.';
    for (size_t i = 0; normal && i < domain.size(); ++i) {
        const char c = domain[i];
        normal = !(c >= 'A' && c <= 'Z') && c != '/' && c != '?' && c != '#' && c != '@' && c != ':' && c != '[' &&
                 c != ']';
    }
    std::string normalized;
    if (!normal) normalized = NormalizeHost(domain);
    const std::string_view d = normal ? domain : std::string_view(normalized);
    if (d.empty() || normalizedHost.size() < d.size()) return false;
    if (normalizedHost.substr(normalizedHost.size() - d.size()) != d) return false;
    return normalizedHost.size() == d.size() || normalizedHost[normalizedHost.size() - d.size() - 1] == '.';
}

}  // namespace qv::wire
