/*
 * Builds the user-agent text, decodes and filters the game's cookies and empties the image cache
 * folder. The agent text is kept in a process-wide string guarded by a mutex, so the engine is
 * asked again only until one answer has the closing bracket the version goes into. GameCookieHosts
 * feeds GameCookieClearList, and GameDomainSuffixes feeds IsGameCookieDomain.
 * ClearImageCacheFolder trims the path and hands it to the recursive DeleteFolder, which counts
 * what it removes into a CacheClearResult.
 */
#include "pages/Cache.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <mutex>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Deployment.h"
#include "pages/PageSnapshot.h"
#include "pages/PageEdit.h"

#ifndef QV_VERSION_TEXT
#define QV_VERSION_TEXT ""
#endif

namespace qv {

namespace {

std::mutex g_agentMutex;
std::string g_userAgent;

// Maps each hex digit byte to its value. Every other byte maps to 0, so a malformed escape still
// decodes to some byte.
const std::array<int, 256>& HexDigitValue() {
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        for (int c = '0'; c <= '9'; ++c) t[c] = c - '0';
        for (int c = 'A'; c <= 'F'; ++c) t[c] = c - 'A' + 10;
        for (int c = 'a'; c <= 'f'; ++c) t[c] = c - 'a' + 10;
        return t;
    }();
    return table;
}

// Works depth-first: files are unlinked and subfolders recursed into before the folder itself is
// removed. rmdir succeeds only when nothing is left, so a folder that still holds kept entries
// stays and is not counted.
void DeleteFolder(const std::string& folder, CacheClearResult& result, bool& failed) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        result.error = errno;
        failed = true;
        return;
    }
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // This test also skips "." and "..", so the walk never climbs to the parent folder.
        if (name.empty() || name[0] == '.') continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        // lstat reports a symbolic link as itself, so a link to a folder is unlinked rather than
        // descended into.
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (path.find("/smile") != std::string::npos) continue;
            bool subFailed = false;
            DeleteFolder(path, result, subFailed);
        } else {
            // A file that cannot be removed ends this folder's scan and records its errno. The
            // calling level goes on with its own next entry.
            if (::unlink(path.c_str()) != 0) {
                result.error = errno;
                failed = true;
                ::closedir(dir);
                return;
            }
            ++result.files;
        }
    }
    ::closedir(dir);
    if (folder.find("/smile") == std::string::npos && ::rmdir(folder.c_str()) == 0) ++result.directories;
}

}  // namespace

std::string ProgramVersionText() {
    int a = 0, b = 0, c = 0, d = 0;
    if (std::sscanf(QV_VERSION_TEXT, "%d.%d.%d.%d", &a, &b, &c, &d) < 1) return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d.%d.%d.%d", a, b, c, d);
    return buf;
}

std::string AgentWithProgramVersion(const std::string& engineAgent, const std::string& version, bool* inserted) {
    // Only the last eight characters are searched, so the bracket must sit near the end. In "X/1
    // (A; B)" the program mark goes just before the final ")".
    const size_t from = engineAgent.size() > 8 ? engineAgent.size() - 8 : 0;
    const size_t p = engineAgent.find(')', from);
    if (inserted) *inserted = p != std::string::npos;
    if (p == std::string::npos) return engineAgent;
    std::string out = engineAgent;
    out.insert(p, "; Quovant/" + version);
    return out;
}

std::string BuildUserAgent(const std::function<std::optional<std::string>()>& askEngine) {
    // The lock is held while askEngine runs, so concurrent callers wait and then return the kept
    // text.
    std::lock_guard<std::mutex> lock(g_agentMutex);
    if (!g_userAgent.empty()) return g_userAgent;
    const std::optional<std::string> engine = askEngine ? askEngine() : std::nullopt;
    if (!engine) return {};
    bool inserted = false;
    std::string agent = AgentWithProgramVersion(*engine, ProgramVersionText(), &inserted);
    if (inserted) g_userAgent = agent;
    return agent;
}

void ResetUserAgent() {
    std::lock_guard<std::mutex> lock(g_agentMutex);
    g_userAgent.clear();
}

std::string DecodeCookieText(std::string_view bytes) {
    const auto& hex = HexDigitValue();
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // A trailing "%" or "%X" ends the decoding, and those characters are dropped.
            if (i + 2 >= bytes.size()) break;  // fewer than two characters after it
            // Example: "%41" gives 65, which is "A". "%0A" gives 10, which is then written as 13.
            int v = 16 * hex[static_cast<unsigned char>(bytes[i + 1])] + hex[static_cast<unsigned char>(bytes[i + 2])];
            if (v == 10) v = 13;
            else if (v == 13) v = 10;
            out += static_cast<char>(v);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string CharacterFromCookieText(const std::string& cookieText) {
    const size_t b = cookieText.find("battle=");
    // The value runs from just after "battle=" to the next ";", and without that ";" the whole
    // text is returned. Example: "battle=Hero+One; x=1" gives "Hero One".
    if (b == std::string::npos) return cookieText;
    const size_t start = b + 7;
    const size_t semi = cookieText.find(';', start);
    if (semi == std::string::npos) return cookieText;
    const std::string value = cookieText.substr(start, semi - start);
    if (value.empty()) return cookieText;
    const std::string decoded = DecodeCookieText(value);
    if (decoded.find("battleid") != std::string::npos) return cookieText;
    return decoded;
}

std::vector<std::pair<std::string, std::string>> GameCookieClearList(const std::vector<std::string>& hosts) {
    static const char* const kCookies[] = {
        "battle=; expires = Sat, 01-Jan-2000 00:00:00 GMT",
        "city=; expires = Sat, 01-Jan-2000 00:00:00 GMT",
        "dg=; expires = Sat, 01-Jan-2000 00:00:00 GMT",
    };
    std::vector<std::pair<std::string, std::string>> list;
    for (const auto& host : hosts)
        for (const char* cookie : kCookies) list.emplace_back("http://" + host, cookie);
    return list;
}

std::vector<std::string> GameCookieHosts() {
    std::vector<std::string> hosts{Hosts().mainHost};
    for (const PageSnapshot::City& city : CurrentPageSnapshot()->cities) {
        // Stops at ten entries in all, with the main host counting as one.
        if (hosts.size() >= 10) break;
        hosts.push_back(city.subHost);
    }
    return hosts;
}

bool IsGameCookieDomain(std::string_view cookieDomain, const std::vector<std::string>& domainSuffixes) {
    auto lower = [](std::string_view t) {
        std::string out(t);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    };
    std::string domain = lower(cookieDomain);
    while (!domain.empty() && domain.front() == '.') domain.erase(domain.begin());
    if (domain.empty()) return false;
    for (const std::string& suffix : domainSuffixes) {
        std::string game = lower(suffix);
        while (!game.empty() && game.front() == '.') game.erase(game.begin());
        if (game.empty()) continue;
        if (domain == game) return true;
        // This is a suffix match at a label boundary. "a.example.com" matches "example.com", but
        // "aexample.com" fails because the character before the suffix is not a dot.
        if (domain.size() > game.size() && domain.compare(domain.size() - game.size(), game.size(), game) == 0 &&
            domain[domain.size() - game.size() - 1] == '.')
            return true;
    }
    return false;
}

std::vector<std::string> GameDomainSuffixes() { return {Hosts().domainSuffix1, Hosts().domainSuffix2}; }

std::string CacheClearResult::Message() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "Удалено директорий: %d\r\nУдалено файлов: %d", directories, files);
    return buf;
}

CacheClearResult ClearImageCacheFolder(const std::string& folder) {
    CacheClearResult result;
    std::string top = folder;
    while (top.size() > 1 && top.back() == '/') top.pop_back();
    if (top.empty()) return result;
    bool failed = false;
    DeleteFolder(top, result, failed);
    return result;
}

}  // namespace qv
