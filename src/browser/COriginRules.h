#pragma once
// Who may act for the player. Every answer is taken from what the engine knows about a frame
// (its real address, the origin that started a navigation), never from what a page says about
// itself. Plain text in, yes or no out: the browser host feeds it the engine's facts.

#include <string>
#include <string_view>
#include <vector>

namespace qv {

class COriginRules {
public:
    // The game's domains ("arenagame.com"; a leading dot is ignored).
    using Domains = std::vector<std::string>;

    // The origin of the client's own page library.
    static constexpr const char* kClientOrigin = "res://zozi.dll";

    // The host of an http:// or https:// address or origin, normalised (lower case, no port,
    // no trailing dot) by the program's one host reading (protocol/HostName.h); empty for any
    // other scheme, an opaque origin ("null"), an address with user information, an address
    // literal, or an address that is not absolute. Only the authority at the start counts.
    static std::string WebHost(std::string_view address);
    // An http(s) address or origin on one of the domains, at a label boundary.
    static bool IsGameAddress(std::string_view address, const Domains& domains);
    // The client's own page library (scheme res, host zozi.dll).
    static bool IsClientAddress(std::string_view address);

    // The login form is filled only into a document whose engine-known address is the game's
    // and only when its form posts to the game.
    static bool MayFillLogin(std::string_view documentAddress, std::string_view formAction, const Domains& domains);

    // How a navigation came about, as the engine reports it.
    enum class NavigationCause {
        Document,  // a document went there itself: a link, a form, a script, the program
        Redirect,  // a server's answer sent an earlier navigation there
        History,   // back, forward or reload
    };

    // A pseudo-address navigation ("mag:", "frf:", "save:") is acted on only when a document
    // went to it itself and the origin that started it (the engine's initiator) may use it:
    // the game's pages for "mag:" and "frf:", the client's own pages for "save:". A redirect
    // keeps the first page as its initiator, so any server a page reaches could otherwise
    // answer with one. Unknown schemes: never.
    static bool MayActOnPseudoAddress(std::string_view scheme, NavigationCause cause, std::string_view initiator,
                                      const Domains& domains);

    // A page of the client's library is loaded when a page of the library asked, or when the
    // request names no initiator and the program marked it as its own navigation. No
    // initiator alone is not enough (a redirect, a link opened from the context menu); a web
    // page never.
    static bool MayLoadClientPage(std::string_view initiator, bool markedByProgram = false);

    // The content policy a page of the library is served with: scripts only from the library
    // and the inline scripts named by their hashes ("'sha256-…'", those the page was shipped
    // with), never script written into a page later; no plug-ins, no base. The chat log
    // viewer, which shows text written by other players, gets nothing else but its styles and
    // pictures of the library and the game's hosts. (Framing is refused before a page loads:
    // a policy in the page cannot name its framers.)
    static std::string ClientPagePolicy(const std::string& page, const Domains& domains,
                                        const std::vector<std::string>& scriptHashes = {});

    // Game domains of the deployment (the two domain suffixes).
    static Domains DeploymentDomains();
};

}  // namespace qv
