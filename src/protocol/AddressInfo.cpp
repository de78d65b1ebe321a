/*
 * Splits an address into host and path, marks game hosts, images and pages, and turns the result
 * into a page kind, a cache key or a host. ParseAddress runs first; the other functions read only
 * the AddressInfo it fills. IsSafeCacheKey stands apart and checks keys that arrive from the
 * network.
 */
#include "protocol/AddressInfo.h"

#include "protocol/HostName.h"

namespace qv::wire {
namespace {

bool Has(std::string_view text, std::string_view marker) {
    return text.find(marker) != std::string_view::npos;
}

}  // namespace

bool IsGameHostName(std::string_view normalizedHost, const GameHosts& hosts) {
    return HostIsInDomain(normalizedHost, hosts.comSuffix) || HostIsInDomain(normalizedHost, hosts.ruSuffix);
}

AddressInfo ParseAddress(std::string_view address, const GameHosts& hosts) {
    AddressInfo info;
    const size_t scheme = FindHttpScheme(address);
    if (scheme == std::string_view::npos) return info;
    const std::string_view rest = address.substr(scheme + 7);
    // The host ends where the path, the query or the fragment begins, whichever comes first.
    const size_t end = FindFirstOf(rest, "/?#");
    info.host = std::string(rest.substr(0, end));
    info.hostName = NormalizeHost(info.host);
    if (end != std::string_view::npos) info.path = std::string(rest.substr(end));
    info.isGameHost = IsGameHostName(info.hostName, hosts);
    // A host with no "/", "?" or "#" after it has an empty path, and like a foreign host it keeps
    // isImage and isPage false.
    if (!info.isGameHost || info.path.empty()) return info;
    info.isImage = Has(info.path, ".png") || Has(info.path, ".jpg") || Has(info.path, ".gif");
    info.isPage = Has(info.path, ".htm") || Has(info.path, ".pl");
    // The image tests see the query too, and only then is the query cut, so "/i/a.gif?v=2" is
    // stored as "/i/a.gif".
    if (info.isImage) {
        const size_t query = info.path.find('?');
        if (query != std::string::npos) info.path.erase(query);
    }
    return info;
}

int PageKindOf(const AddressInfo& info, const GameHosts& hosts) {
    if (!info.isGameHost || !info.isPage) return -1;
    const std::string_view p = info.path;
    int kind = -1;
    // Later hits overwrite earlier ones: the order is the precedence.
    if (Has(p, "/buttons.pl?battle")) kind = 0;
    if (Has(p, "/buttons.pl?list")) kind = 3;
    if (Has(p, "/ch_r.pl?show=0.")) kind = 4;
    if (Has(p, "/ch.pl?")) kind = Has(p, "&autofluder=1") ? 5 : 4;
    if (Has(p, "/logs.pl")) kind = 6;
    if (Has(p, "/clans.pl")) kind = 7;
    if (Has(p, "/main.pl")) kind = 8;
    if (Has(p, "/main.pl?alch_list=")) kind = 18;
    if (Has(p, "/shop.pl")) kind = 9;
    if (Has(p, "/zayavka.pl")) kind = 10;
    if (Has(p, "/dungeon.pl")) kind = 11;
    if (Has(p, "/inf.pl")) kind = Has(p, "&affair=1") ? 17 : 16;
    if (Has(p, "/house.pl?room=6")) kind = 19;
    if (Has(p, "/house.pl?room=2")) kind = 19;
    if (Has(p, "/Battle.html")) kind = 21;
    if (Has(p, "/Framework.html")) kind = 22;
    if (Has(p, "/smiles.html")) kind = 23;
    // Kind 24 overrides everything, but only when the normalised host equals the normalised forum
    // host.
    if (!hosts.forumHost.empty() && info.hostName == NormalizeHost(hosts.forumHost) &&
        (Has(p, "/forum.pl") || Has(p, "?n=") || Has(p, "&n=") || Has(p, "&id=") || Has(p, "?id=")))
        kind = 24;
    return kind;
}

int RequestKindOf(const AddressInfo& info, const GameHosts& hosts) {
    // PageKindOf ignores isImage, so images are turned away here.
    if (!info.isGameHost || info.isImage) return -1;
    return PageKindOf(info, hosts);
}

std::string CacheKeyOf(const AddressInfo& info) {
    if (info.hostName.empty()) return {};
    std::string key;
    key.reserve(1 + info.hostName.size() + info.path.size());
    key.append("/").append(info.hostName).append(info.path);
    return key;
}

std::string HostOf(const AddressInfo& info) { return info.hostName; }

bool IsSafeCacheKey(std::string_view key) {
    if (key.empty() || key.front() != '/') return false;
    if (key.find('\\') != std::string_view::npos || key.find('\0') != std::string_view::npos)
        return false;
    // Any ".." segment, however the slashes around it fall.
    size_t start = 0;
    // Using <= also checks the last segment. For example, "/a/.." splits into "", "a" and "..", so
    // it is refused.
    while (start <= key.size()) {
        size_t end = key.find('/', start);
        if (end == std::string_view::npos) end = key.size();
        if (key.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace qv::wire
