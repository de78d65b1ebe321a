/*
 * Implements the game-address helpers on Windows-1251 text. IsGameAddress takes the host from the
 * address and tests it against both domain suffixes, and the one-argument forms fetch the
 * deployment's values and delegate. CleanGameLinks joins split links in three passes: fixed
 * replacements around the domain word and page names, a blank after the host path, then blanks
 * after the dots of the first link.
 */
#include "pages/GameAddress.h"

#include "core/Deployment.h"
#include "core/text/TextReplace.h"
#include "core/text/TextSearch.h"
#include "protocol/HostName.h"

#include <cctype>

namespace qv {

std::string GameAddress::DropHttpPrefix(std::string_view text) {
    if (text.find("http://") != std::string_view::npos)
        return TextSearch::Copy(text, 8, static_cast<std::ptrdiff_t>(text.size()));
    return std::string(text);
}

bool GameAddress::IsGameAddress(std::string_view text, std::string_view comSuffix, std::string_view ruSuffix) {
    const std::string host = wire::HostOfAddress(text);
    return wire::HostIsInDomain(host, comSuffix) || wire::HostIsInDomain(host, ruSuffix);
}

std::string GameAddress::CityAddress(std::string_view address, std::string_view city, std::string_view domain) {
    auto startsWith = [&](std::string_view prefix) {
        if (address.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i]) return false;
        return true;
    };
    if (startsWith("http://") || startsWith("https://")) return std::string(address);
    while (!address.empty() && address.front() == '/') address.remove_prefix(1);
    return "http://" + std::string(city) + "." + std::string(domain) + "/" + std::string(address);
}

bool GameAddress::IsGameAddress(std::string_view text) {
    const Deployment& d = Hosts();
    return IsGameAddress(text, d.domainSuffix1, d.domainSuffix2);
}

std::string GameAddress::CleanGameLinks(std::string_view text, std::string_view domainWord) {
    const std::string d(domainWord);
    std::string out(text);
    if (!d.empty()) {
        out = TextReplace::ReplaceAll(out, d + " .", d + ".");
        out = TextReplace::ReplaceAll(out, d + ". com", d + ".com");
        out = TextReplace::ReplaceAll(out, d + ".com /", d + ".com/");
    }
    out = TextReplace::ReplaceAll(out, "log s. pl", "logs.pl");
    out = TextReplace::ReplaceAll(out, "inf . pl", "inf.pl");
    out = TextReplace::ReplaceAll(out, "in f. pl", "inf.pl");
    if (!d.empty()) {
        for (const std::string& marker : {d + ".com/", d + ".ru/"}) {
            const std::size_t m = TextSearch::FindFrom(out, marker, 0);
            if (m == 0) continue;
            // The blank removed is the second character after the marker. Example: "game.com/a b"
            // becomes "game.com/ab".
            const std::size_t p = m + marker.size() + 1;  // 1-based
            if (p <= out.size() && out[p - 1] == ' ') TextSearch::Delete(out, static_cast<std::ptrdiff_t>(p), 1);
        }
    }
    std::size_t start = TextSearch::FindFrom(out, "http://", 0);
    int rounds = 7;
    if (start == 0) {
        start = TextSearch::FindFrom(out, "www", 0);
        rounds = 5;
    }
    if (start != 0) {
        std::size_t offset = start;
        for (int i = 0; i < rounds; ++i) {
            const std::size_t dot = TextSearch::FindFrom(out, ".", offset);
            if (dot == 0 || dot >= out.size() || out[dot] != ' ') break;
            out.erase(dot, 1);  // the blank at 1-based dot + 1
            offset = dot;
        }
    }
    return out;
}

std::string GameAddress::CleanGameLinks(std::string_view text) { return CleanGameLinks(text, Hosts().domainWord); }

}  // namespace qv
