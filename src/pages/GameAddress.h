#pragma once
// Addresses of the game in game text (Windows-1251 bytes): which hosts are the game's, a city's
// page address, and links that chat users broke up with blanks.

#include <string>
#include <string_view>

namespace qv {

class GameAddress {
public:
    // When "http://" occurs anywhere in the text, the text loses its first 7 characters.
    static std::string DropHttpPrefix(std::string_view text);
    // True when the host of the address is a game domain or lies below one at a label
    // boundary; letters in any case, user information, port and trailing dot ignored. The host
    // is the authority of an http:// or https:// address at the text's start (an address that
    // merely holds "http://" further on names its own host), or the text's start when it has
    // no scheme; any other scheme is no game address. The one-argument form uses the
    // deployment's suffixes.
    static bool IsGameAddress(std::string_view text, std::string_view comSuffix,
                              std::string_view ruSuffix);
    static bool IsGameAddress(std::string_view text);
    // A page address of the player's city: an absolute address ("http://" or "https://") stays
    // as it is; any other is a path below "http://" + city + "." + domain + "/" (a leading "/"
    // of the path is not doubled).
    static std::string CityAddress(std::string_view address, std::string_view city, std::string_view domain);
    // Undoes blanks that chat users put into game addresses. domainWord is the word before
    // ".com"/".ru" in the game's host names; the one-argument form uses the deployment's.
    static std::string CleanGameLinks(std::string_view text, std::string_view domainWord);
    static std::string CleanGameLinks(std::string_view text);
};

}  // namespace qv
