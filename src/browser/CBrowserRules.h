#pragma once
// Small rules of the browser host without the engine: the user-agent text, the image context
// menu test, the frame name tests.

#include <string>
#include <vector>

namespace qv {

class CBrowserRules {
public:
    // "%d.%d.%d.%d" of the program's version ("3.0.0.1"); a shorter version is padded with 0.
    static std::string VersionText(const std::string& version);
    // Inserts "; Quovant/<version>" before the first ")" found at or after length - 8. The
    // engine's own text ends with a product token, not ")"; then the token goes before the
    // first ")" (inside the platform comment). Returns the text unchanged, with ok = false,
    // when it holds no ")" at all or the version is empty.
    static std::string BuildUserAgent(const std::string& engineAgent, const std::string& version,
                                      bool* ok = nullptr);
    // The image context menu gets "remove from cache" only for pictures of the game: the
    // address holds "http://", one of the game's domain names and ".png", ".jpg" or ".gif".
    static bool IsGameImageAddress(const std::string& src, const std::vector<std::string>& gameDomains);
    // The first four characters are "main" / "head".
    static bool IsMainFrameName(const std::string& name);
    static bool IsHeadFrameName(const std::string& name);
};

}  // namespace qv
