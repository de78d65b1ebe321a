/*
 * Builds the script that a game frame runs from the enabled plug-ins, and decides which frames get
 * it. FrameScript takes each entry of state 1 and vets its file through RunnableFile. It reads the
 * file and wraps it with JsLiteral into a guarded indirect eval whose sourceURL starts with
 * SourcePrefix. IsPluginMessage later recognises console reports that carry that prefix, and
 * IsGameOrigin tests a frame's scheme and host.
 */
#include "core/CPluginScripts.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Deployment.h"
#include "core/Log.h"

namespace qv {

namespace fs = std::filesystem;

namespace {
// 1 << 20 is 1048576 bytes; larger files are not run.
constexpr std::uintmax_t kMaxPluginSize = 1u << 20;

// Only ASCII letters are lowered; every other byte passes unchanged.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
}  // namespace

const char* CPluginScripts::SourcePrefix() { return "quovant-plugin:"; }

bool CPluginScripts::IsGameOrigin(const std::string& origin) {
    const size_t colon = origin.find("://");
    if (colon == std::string::npos) return false;
    const std::string scheme = Lower(origin.substr(0, colon));
    if (scheme != "http" && scheme != "https") return false;
    const size_t start = colon + 3;
    size_t end = origin.find_first_of(":/?#", start);
    if (end == std::string::npos) end = origin.size();
    std::string host = Lower(origin.substr(start, end - start));
    // With an '@', the text before it is user information rather than the host, so such addresses
    // are refused.
    if (host.empty() || host.find('@') != std::string::npos) return false;
    if (host.back() == '.') host.pop_back();
    return Hosts().IsGameHost(host);
}

std::string CPluginScripts::RunnableFile(const CPluginList::Entry& entry, const std::string& folder) {
    std::error_code ec;
    const fs::path file(entry.file);
    if (!CPluginList::IsPlainFileName(file.filename().string())) return {};
    // canonical resolves links, so a link inside the folder that points elsewhere fails the parent
    // check below.
    const fs::path real = fs::canonical(file, ec);
    if (ec) return {};
    const fs::path realFolder = fs::canonical(fs::path(folder), ec);
    if (ec || real.parent_path() != realFolder) return {};
    if (!fs::is_regular_file(real, ec) || ec) return {};
    const std::uintmax_t size = fs::file_size(real, ec);
    if (ec || size > kMaxPluginSize) return {};
    return real.string();
}

// Control bytes without a short escape become \xNN, so 0x01 gives \x01. Bytes of 0x80 and above
// are copied as they are, except the UTF-8 forms of U+2028 and U+2029.
std::string CPluginScripts::JsLiteral(const std::string& utf8) {
    std::string out = "\"";
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            // Escaping '<' keeps a sequence such as "</script>" out of the literal.
            case '<': out += "\\x3c"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02x", c);
                    out += buf;
                } else if (c == 0xE2 && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0x80 &&
                           (static_cast<unsigned char>(utf8[i + 2]) == 0xA8 ||
                            static_cast<unsigned char>(utf8[i + 2]) == 0xA9)) {
                    // Line and paragraph separators end a literal in older engines.
                    out += static_cast<unsigned char>(utf8[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                    i += 2;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string CPluginScripts::FrameScript(const std::vector<CPluginList::Entry>& entries, const std::string& folder) {
    std::string script;
    for (const CPluginList::Entry& e : entries) {
        // Only state 1 runs; entries of any other state are skipped.
        if (e.state != 1) continue;
        const std::string path = RunnableFile(e, folder);
        if (path.empty()) continue;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            LogWarning(LogCategory::Data, "plug-in not readable: " + path);
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        const std::string name = fs::path(path).filename().string();
        const std::string source = std::string(SourcePrefix()) + name;
        // Indirect eval runs in the global scope: the plug-in's functions become the page's.
        // The source address names the plug-in in the engine's reports of its later errors.
        script += "try{(0,eval)(" + JsLiteral(text.str() + "\n//# sourceURL=" + source + "\n") +
                  ");}catch(e){console.error(" + JsLiteral(source + ": ") + "+e);}\n";
    }
    return script;
}

// rfind(prefix, 0) == 0 is a starts-with test. The message check catches the catch handler's
// console.error text, which starts with the same prefix.
bool CPluginScripts::IsPluginMessage(const std::string& message, const std::string& sourceId) {
    const std::string prefix = SourcePrefix();
    return sourceId.rfind(prefix, 0) == 0 || message.rfind(prefix, 0) == 0;
}

}  // namespace qv
