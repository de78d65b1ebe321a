/*
 * String rules the browser host applies without the engine: version normalisation, user-agent
 * building, and address and frame-name tests.
 */
#include "browser/CBrowserRules.h"

#include <sstream>

#include "core/Log.h"

namespace qv {

std::string CBrowserRules::VersionText(const std::string& version) {
    int parts[4] = {0, 0, 0, 0};
    std::istringstream in(version);
    std::string piece;
    int i = 0;
    while (i < 4 && std::getline(in, piece, '.')) {
        try {
            parts[i] = std::stoi(piece);
        } catch (...) {
            Log(LogCategory::Browser, LogLevel::Debug, [&] { return "version part \"" + piece + "\" is no number"; });
            parts[i] = 0;
        }
        ++i;
    }
    if (i == 0) return {};
    return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." +
           std::to_string(parts[2]) + "." + std::to_string(parts[3]);
}

std::string CBrowserRules::BuildUserAgent(const std::string& engineAgent, const std::string& version,
                                          bool* ok) {
    if (ok) *ok = false;
    if (engineAgent.empty() || version.empty()) return engineAgent;
    const size_t from = engineAgent.size() >= 8 ? engineAgent.size() - 8 : 0;
    size_t at = engineAgent.find(')', from);
    if (at == std::string::npos) at = engineAgent.find(')');
    if (at == std::string::npos) return engineAgent;
    if (ok) *ok = true;
    std::string out = engineAgent;
    out.insert(at, "; Quovant/" + version);
    return out;
}

bool CBrowserRules::IsGameImageAddress(const std::string& src, const std::vector<std::string>& gameDomains) {
    if (src.find("http://") == std::string::npos) return false;
    bool game = false;
    for (const auto& d : gameDomains)
        if (!d.empty() && src.find(d) != std::string::npos) game = true;
    if (!game) return false;
    return src.find(".png") != std::string::npos || src.find(".jpg") != std::string::npos ||
           src.find(".gif") != std::string::npos;
}

bool CBrowserRules::IsMainFrameName(const std::string& name) { return name.compare(0, 4, "main") == 0 && name.size() >= 4; }
bool CBrowserRules::IsHeadFrameName(const std::string& name) { return name.compare(0, 4, "head") == 0 && name.size() >= 4; }

}  // namespace qv
