#pragma once
// Maintenance of the browser's and the library's stores, as text and file rules: the program's
// user-agent text, the game's cookie texts, the cookies cleared at the user's request and the
// deletion of the image cache folder. The browser host applies the results to the engine.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

// ---- user agent ----------------------------------------------------------------------------------
// The program's version text "major.minor.release.build".
std::string ProgramVersionText();
// Inserts "; Quovant/<version>" before the first ")" within the last eight characters of the
// engine's agent text. Without such a ")" the text comes back unchanged and inserted is false.
std::string AgentWithProgramVersion(const std::string& engineAgent, const std::string& version,
                                    bool* inserted = nullptr);
// The process-wide user-agent text: built once from askEngine's answer and then kept. An
// engine that gives no text yields "" and nothing is kept; a text without the ")" is used
// unchanged and asked for again at the next call.
std::string BuildUserAgent(const std::function<std::optional<std::string>()>& askEngine);
// Forgets the kept text (tests).
void ResetUserAgent();

// ---- cookies -------------------------------------------------------------------------------------
// Decoding of a cookie value: "+" is a blank, "%XY" the byte 16 X + Y with 10 and 13 swapped,
// a "%" with fewer than two characters after it produces nothing.
std::string DecodeCookieText(std::string_view bytes);
// The character name from the cookie text of the game's forum: the decoded "battle=" value, or
// the whole cookie text when there is no value or it holds "battleid".
std::string CharacterFromCookieText(const std::string& cookieText);
// The cookies the user's "clear game cookies" sets expired: for each host (the game's main host
// and its city hosts) the address "http://" + host and the three cookie texts.
std::vector<std::pair<std::string, std::string>> GameCookieClearList(const std::vector<std::string>& hosts);
// The hosts of that list: the main host and the first nine city hosts of the published page
// snapshot.
std::vector<std::string> GameCookieHosts();
// Whether a stored cookie's domain belongs to the game: the domain (with or without its leading
// dot, letter case ignored) is one of the game's domains (the domain suffixes without their dot)
// or a host below one. Cookies the game sets for the whole domain and those of one host match
// alike; a look-alike such as "notarenagame.com" does not.
bool IsGameCookieDomain(std::string_view cookieDomain, const std::vector<std::string>& domainSuffixes);
// The deployment's two domain suffixes (".arenagame.com", ".arenagame.ru").
std::vector<std::string> GameDomainSuffixes();

// ---- image cache folder --------------------------------------------------------------------------
struct CacheClearResult {
    int directories = 0;  // folders removed
    int files = 0;        // files removed
    int error = 0;        // errno of the failure that ended the deletion, 0 when none
    std::string Message() const;  // "Удалено директорий: %d\r\nУдалено файлов: %d" (UTF-8)
};
// Deletes the folder's contents recursively and the folder itself when it ends up empty. Entries
// whose name starts with "." are kept, and so is every folder whose path contains "/smile".
// Symbolic links are removed as links, never followed.
CacheClearResult ClearImageCacheFolder(const std::string& folder);

}  // namespace qv
