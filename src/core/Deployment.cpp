/*
 * Maps the attributes of an XML hosts element onto Deployment's string fields. One table of
 * attribute names and member pointers drives loading, listing and saving, and the five exchangeN
 * attributes are handled by index. Helpers build city hosts and test whether a host belongs to the
 * game domains. One process-wide Deployment lives in a function-local static; SetHosts replaces it
 * whole under a mutex.
 */
#include "core/Deployment.h"

#include <mutex>

#include "core/Cp1251.h"

namespace qv {
namespace {

// The order of kFields is the order in which Values() and SaveTo emit the attributes.
struct Field {
    const char* attribute;
    std::string Deployment::*member;
};

const Field kFields[] = {
    {"domainWord", &Deployment::domainWord},
    {"domainSuffix1", &Deployment::domainSuffix1},
    {"domainSuffix2", &Deployment::domainSuffix2},
    {"forum", &Deployment::forumHost},
    {"image", &Deployment::imageHost},
    {"main", &Deployment::mainHost},
    {"capitalCity", &Deployment::capitalCityHost},
    {"cityHostFormat", &Deployment::cityHostFormat},
    {"dungeon", &Deployment::dungeonHost},
    {"newCapital", &Deployment::newCapitalHost},
    {"itemLibrary", &Deployment::itemLibraryHost},
    {"rating", &Deployment::ratingHost},
    {"orderDomain", &Deployment::orderDomain},
    {"orderSite", &Deployment::orderSite},
    {"runeSite", &Deployment::runeSite},
    {"tradeInfo", &Deployment::tradeInfoHost},
    {"siteHost", &Deployment::siteHost},
    {"aboutHost", &Deployment::aboutHost},
    {"counter", &Deployment::counterHost},
    {"sellerNick", &Deployment::sellerNick},
    {"sellerEmail", &Deployment::sellerEmail},
    {"sellerMessenger", &Deployment::sellerMessenger},
    {"sellerPayUrl1", &Deployment::sellerPayUrl1},
    {"sellerPayUrl2", &Deployment::sellerPayUrl2},
};

std::mutex& HostsMutex() {
    static std::mutex m;
    return m;
}
Deployment& HostsSlot() {
    static Deployment d;
    return d;
}

constexpr int kExchanges = 5;
std::string ExchangeAttribute(int n) { return "exchange" + std::to_string(n); }

// Removes at most one leading dot: ".arenagame.com" gives "arenagame.com", and an empty string
// stays empty.
std::string StripDot(const std::string& s) { return (!s.empty() && s[0] == '.') ? s.substr(1) : s; }

}  // namespace

std::string Deployment::Domain1() const { return StripDot(domainSuffix1); }
std::string Deployment::Domain2() const { return StripDot(domainSuffix2); }

std::string Deployment::CityHost(const std::string& word) const {
    std::string out = cityHostFormat;
    const auto p = out.find("%s");
    // Without %s the word is prepended: format "city.x" with "sun" gives "suncity.x". When %s is
    // present, only its first occurrence is replaced.
    if (p == std::string::npos) return word + out;
    out.replace(p, 2, word);
    return out;
}

bool Deployment::IsGameHost(const std::string& host) const {
    const std::string h = Cp1251::Lower(host);
    auto ends = [&](const std::string& suffix) {
        const std::string s = Cp1251::Lower(suffix);
        // An empty suffix never matches, so clearing a suffix does not make every host a game
        // host.
        return !s.empty() && h.size() >= s.size() && h.compare(h.size() - s.size(), s.size(), s) == 0;
    };
    // "Forum.ArenaGame.COM" lowers to a host ending in ".arenagame.com". Bare "arenagame.com" is
    // shorter than that suffix, so it matches only through the Domain1 comparison.
    return ends(domainSuffix1) || ends(domainSuffix2) || h == Cp1251::Lower(Domain1()) ||
           h == Cp1251::Lower(Domain2());
}

std::string Deployment::Exchange(int n) const {
    if (n < 0 || n >= kExchanges) return {};
    const std::string& a = exchanges[n];
    // Only a web address is opened; anything else counts as not set.
    if (a.rfind("http://", 0) != 0 && a.rfind("https://", 0) != 0) return {};
    return a;
}

void Deployment::LoadFrom(pugi::xml_node hosts) {
    if (!hosts) return;
    for (const auto& f : kFields) {
        pugi::xml_attribute a = hosts.attribute(f.attribute);
        // An empty value is skipped like a missing one. Fields are not reset first, so whatever
        // this object held before stays.
        if (a && *a.value()) this->*f.member = a.value();
    }
    for (int n = 0; n < kExchanges; ++n) {
        pugi::xml_attribute a = hosts.attribute(ExchangeAttribute(n).c_str());
        if (a && *a.value()) exchanges[n] = a.value();
    }
}

void Deployment::SaveTo(pugi::xml_node hosts) const {
    if (!hosts) return;
    for (const auto& [name, value] : Values()) {
        pugi::xml_attribute a = hosts.attribute(name.c_str());
        if (!a) a = hosts.append_attribute(name.c_str());
        // Every value is written, empty ones too; LoadFrom reads an empty attribute as absent, so
        // such a value falls back to the default when loaded again.
        a.set_value(value.c_str());
    }
}

std::vector<std::pair<std::string, std::string>> Deployment::Values() const {
    std::vector<std::pair<std::string, std::string>> v;
    for (const auto& f : kFields) v.emplace_back(f.attribute, this->*f.member);
    // Exchange addresses are listed raw, not filtered through Exchange(). The 24 named pairs are
    // therefore followed by exchange0 ... exchange4 exactly as stored.
    for (int n = 0; n < kExchanges; ++n) v.emplace_back(ExchangeAttribute(n), exchanges[n]);
    return v;
}

const Deployment& Hosts() {
    // The returned reference stays valid; SetHosts is called at start before other threads run.
    return HostsSlot();
}

void SetHosts(const Deployment& values) {
    std::lock_guard<std::mutex> lock(HostsMutex());
    HostsSlot() = values;
}

}  // namespace qv
