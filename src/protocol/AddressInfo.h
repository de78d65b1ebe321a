#pragma once
// Address classification: host and path of a requested address, whether it belongs to the
// game, is an image or a page, and the page kind that selects the program's rewriter.
// Texts are the address bytes as received (URLs are ASCII). The scheme is found in any case;
// hosts are compared normalised (HostName.h) and game domains match at a label boundary only,
// so a foreign host that merely contains a game domain is not a game host. Path markers are
// exact, case-sensitive substring searches.

#include <string>
#include <string_view>

namespace qv::wire {

// The game's host names, deployment values handed in by the program.
struct GameHosts {
    std::string comSuffix = ".arenagame.com";
    std::string ruSuffix = ".arenagame.ru";
    std::string forumHost = "forum.arenagame.com";
};

struct AddressInfo {
    // Of the address after its first "http://" (none without one):
    std::string host;      // the part before its first "/", "?" or "#" (the authority as written)
    std::string hostName;  // host normalised: lower case, no port, no trailing dot
    std::string path;      // the part from its first "/", "?" or "#" on; an image's query is cut off
    bool isGameHost = false;
    bool isImage = false;  // only on a game host: png, jpg or gif
    bool isPage = false;   // only on a game host: html or script page
};

AddressInfo ParseAddress(std::string_view address, const GameHosts& hosts);
// The page kind of host and path (does not look at isImage); -1 when not a game page.
int PageKindOf(const AddressInfo& info, const GameHosts& hosts);
// The kind a request gets: every image and every non-page is -1.
int RequestKindOf(const AddressInfo& info, const GameHosts& hosts);
// The image cache key: "/" + normalised host + path ("/img.arenagame.com/i/a.gif"), so that
// one host's picture is never served for another host's same path; empty without a host.
std::string CacheKeyOf(const AddressInfo& info);
// The normalised host name, the one the blocked-host check receives.
std::string HostOf(const AddressInfo& info);
// True when the normalised host is one of the game's domains or lies below one.
bool IsGameHostName(std::string_view normalizedHost, const GameHosts& hosts);

// A cache key comes from the network: one that could name a file outside the cache folder
// (a ".." segment, a backslash, a NUL byte) or that is not a plain absolute path is refused.
bool IsSafeCacheKey(std::string_view key);

}  // namespace qv::wire
