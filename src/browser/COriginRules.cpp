/*
 * Decides from plain address strings whether a frame is a game page or one of the client's own res
 * pages. From that it grants or refuses login filling, pseudo-address actions and client page
 * loads, and it writes the content policy text for those pages. Every game check goes through
 * WebHost, so an address it rejects is never a game address.
 */
#include "browser/COriginRules.h"

#include "core/Deployment.h"
#include "protocol/HostName.h"

namespace qv {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerText(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

bool StartsWithI(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && LowerText(s.substr(0, prefix.size())) == prefix;
}

}  // namespace

std::string COriginRules::WebHost(std::string_view address) {
    std::string_view authority;
    if (!wire::WebAuthority(address, authority)) return {};
    // "game.host@evil" names evil: an address with credentials is never a game page.
    if (authority.find('@') != std::string_view::npos) return {};
    // Any character outside a-z, 0-9, '-', '.' and '_' empties the result, which rejects bracketed
    // literals and percent escapes.
    std::string host = wire::NormalizeHost(authority);
    // Only a name the engine itself would write (no address literal, no escapes).
    for (char c : host)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_')) return {};
    return host;
}

bool COriginRules::IsGameAddress(std::string_view address, const Domains& domains) {
    const std::string host = WebHost(address);
    if (host.empty()) return false;
    for (const auto& d : domains)
        if (wire::HostIsInDomain(host, d)) return true;
    return false;
}

bool COriginRules::IsClientAddress(std::string_view address) {
    if (!StartsWithI(address, "res://zozi.dll")) return false;
    const std::string_view rest = address.substr(14);
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

bool COriginRules::MayFillLogin(std::string_view documentAddress, std::string_view formAction, const Domains& domains) {
    return IsGameAddress(documentAddress, domains) && IsGameAddress(formAction, domains);
}

bool COriginRules::MayActOnPseudoAddress(std::string_view scheme, NavigationCause cause, std::string_view initiator,
                                         const Domains& domains) {
    if (cause != NavigationCause::Document) return false;
    const std::string s = LowerText(scheme);
    if (s == "mag" || s == "frf") return IsGameAddress(initiator, domains);
    if (s == "save") return IsClientAddress(initiator);
    return false;
}

bool COriginRules::MayLoadClientPage(std::string_view initiator, bool markedByProgram) {
    // With an empty initiator only the program's mark counts; otherwise the mark is ignored and
    // the initiator must be the client's own origin.
    if (initiator.empty()) return markedByProgram;
    return IsClientAddress(initiator);
}

std::string COriginRules::ClientPagePolicy(const std::string& page, const Domains& domains,
                                           const std::vector<std::string>& scriptHashes) {
    std::string scripts = "script-src 'self' res:";
    // A hash is kept only if it starts with 'sha256-, has its one other quote as the last
    // character, has at least 10 characters and contains no space, semicolon, comma or double
    // quote; a bad one is skipped and the rest are still used.
    for (const auto& h : scriptHashes) {
        // Only well-formed hash sources: a quote or separator would end the directive.
        if (h.rfind("'sha256-", 0) != 0 || h.size() < 10 || h.back() != '\'' ||
            h.find_first_of(" ;,\"", 0) != std::string::npos || h.find('\'', 1) != h.size() - 1)
            continue;
        scripts += " " + h;
    }
    std::string policy = scripts + "; object-src 'none'; base-uri 'none'";
    std::string name = LowerText(page);
    // The name is compared lowercased, with any query or fragment cut off, so "Chat.htm?x=1" also
    // gets the strict policy.
    name = name.substr(0, name.find_first_of("?#"));
    if (name != "chat.htm") return policy;
    std::string pictures = "'self' res: data:";
    // Each domain, with its leading dots stripped, allows pictures from itself and any subdomain
    // over both schemes; an empty one adds nothing.
    for (const auto& d : domains) {
        std::string_view domain = d;
        while (!domain.empty() && domain.front() == '.') domain.remove_prefix(1);
        if (domain.empty()) continue;
        const std::string host = LowerText(domain);
        for (const char* scheme : {"http://", "https://"})
            pictures += std::string(" ") + scheme + host + " " + scheme + "*." + host;
    }
    return "default-src 'none'; " + policy + "; style-src 'self' res: 'unsafe-inline'; img-src " + pictures +
           "; form-action 'none'";
}

COriginRules::Domains COriginRules::DeploymentDomains() {
    const Deployment& d = Hosts();
    return {d.domainSuffix1, d.domainSuffix2};
}

}  // namespace qv
