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

// The normalised host of an address: after its first "http://" (any case) when it has one,
// else the text itself read as "host[:port][/...]".
inline std::string HostOfAddress(std::string_view address) {
    const size_t scheme = FindHttpScheme(address);
    if (scheme != std::string_view::npos) address.remove_prefix(scheme + 7);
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
