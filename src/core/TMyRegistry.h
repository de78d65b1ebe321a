#pragma once
// The settings object: every persisted option with its default, the run-time
// values that many Parts share, load and save against the settings document (inf/users.xml),
// the random zone choice and the browser version.
//
// Text encodings of the fields:
//   - stored options (progName, Snd1, cacheDir, proxyHost, Login, Password, passwordKey,
//     officeKey) and programFolder are UTF-8, exactly as the settings document holds them;
//   - run-time values that come from or go to game pages (characterName, locationText,
//     cityName, battleAddress, sd4, mainFrameName) are Windows-1251 game text;
//   - aboutHost and siteHost are plain ASCII host names (from Deployment, see Deployment.h).
//
// One process-wide instance: the program constructs it (start step 4), the constructor
// publishes it (unless told not to) and MyRegistry() returns it. Tests construct their own
// objects on temporary folders.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace qv {

class CXMLWraper;

// The default password keys of stored accounts; settings (settings/keys) with these defaults.
inline constexpr const char* kDefaultPasswordKey = "Kq7;Lm2,Xr9.Vb4?Wz";
inline constexpr const char* kDefaultOfficeKey = "Tg5-Pw8=Nc3:Hy6'Jd1<Fs0>Qe";

// The public half of the project's update key (Ed25519, hexadecimal): a downloaded program is
// started only with a valid signature made with its secret half, which is not in the sources.
// Setting update/key with this default (the demo site's updates are signed with a key of
// their own, see demo/README.md).
inline constexpr const char* kDefaultUpdateKey = "572659879434e45a079b24c71c165ddfa7f2cc4e687df2eb5d7aaee00023b2dd";

// The browser engine's major version: there is no IE; a fixed value >= 7 so page-library
// arguments are appended after "?".
inline constexpr int kBrowserEngineMajorVersion = 11;

// The four captions of the default OnlineList items (UTF-8), in the order they are created.
inline constexpr std::array<const char*, 4> kDefaultOnlineListCaptions = {
    "По имени", "По склонности", "По клану", "По уровню"};

class TMyRegistry {
public:
    // Sets every default, computes cacheDir (UserFoldersFor(programFolder).imageCache:
    // programFolder + "cache" in one-folder mode) and creates the five
    // folders ScreenShorts, daylogs, plugins, chatlog, inf below programFolder (one level each,
    // failures ignored). programFolder gets a trailing '/' when it lacks one. An empty
    // programFolder means DefaultProgramFolder() (AppFolders.h). When publish is true the
    // object becomes the process-wide settings object (MyRegistry()).
    explicit TMyRegistry(std::string programFolder = {}, bool createFolders = true,
                         bool publish = true);
    ~TMyRegistry();  // unpublishes itself when it is the process-wide object
    TMyRegistry(const TMyRegistry&) = delete;
    TMyRegistry& operator=(const TMyRegistry&) = delete;

    // Load (start step 8) and Save (settings dialog close, data module destruction) against
    // the settings document, with the browser-engine values in the element settings/engine. Save never writes the file. The no-argument forms use the
    // process-wide data module's usersDocument (TQV.h); they do nothing without one.
    void Load();
    void Save();
    void Load(CXMLWraper& usersDocument);
    void Save(CXMLWraper& usersDocument);
    // Reads settings/keys (passwordKey, officeKey) when present and valid, changing nothing in
    // the document. The data module calls it before decoding stored passwords at creation;
    // Load() reads them again with the repair rules.
    void LoadKeys(CXMLWraper& usersDocument);

    // Every setting as (section/key, value) in layout order: main/..., zw/..., guard/...,
    // dungeon/..., bkrunes/..., Chat/..., OnlineList/..., autohit/..., cache/..., Proxy/...,
    // keys/..., engine/..., Orvane/..., users/Encoded. Values are written as Save writes them,
    // except that a non-empty Orvane/Password is shown as "********" unless showSecrets is set.
    // (Used by `qvtool settings`.)
    std::vector<std::pair<std::string, std::string>> SettingLines(bool showSecrets = false) const;

    // Browser version: fixed kBrowserEngineMajorVersion.
    int BrowserVersion();
    // "?" when BrowserVersion() >= 7, else "#": the separator of page-library arguments.
    const char* PageArgumentSeparator();

    // Random zone choice. BuildThresholds seeds the generator with the current time
    // and fills t[0..4] from s1..s5 and t[5..9] from b1..b5. PickAttackZone/PickBlockZone draw
    // the next pseudo-random number (0 ... 32767) and return 0 ... 4.
    void BuildThresholds(int t[10]);
    int PickAttackZone(const int t[10]);
    int PickBlockZone(const int t[10]);
    // The pure parts, for tests: thresholds of five weights, and the zone for a given r.
    static void WeightsToThresholds(const int w[5], int out[5]);
    static int ZoneForRandom(const int u[5], int r);
    // The generator (Borland-style linear congruential rand: 0 ... 32767).
    void SeedRandom(uint32_t seed) { randSeed_ = seed; }
    int NextRandom();

    // ---- fields ------------------------------------------------------------------------------
    int browserVersion = 0;
    bool developer = false;
    int close = 1;
    int open = 1;
    int windowX = 0, windowY = 0, windowWidth = 600, windowHeight = 400;
    int town = 0;
    int showToolPanel = 1;
    int speed = 2;
    int system = 0;
    int private_ = 0;  // Chat/private ("private" is a C++ keyword)
    int sound = 0;
    int popup = 1;
    int newOnPrivate = 0;
    int clearOnClose = 1;
    int StoreOnMove = 0;
    int AddTabClear = 1;
    bool TabClearConfirm = true;
    bool HiliteKlanPrivate = false;
    bool SaveChatLogs = true;
    int zwTop = 1;
    int zwNew = 1;
    int zwAlpha = 100;
    int zwMax = 100;
    int zwClose = 0;
    int programicon = -1;
    int showtry = 0;
    int Secure1 = 0;
    int Secure2 = 0;
    int Info1 = 1;
    int Info2 = 1;
    int TabActivate = 0;
    int TabNew = 0;
    std::string progName = "Quovant";
    std::string characterName;  // Windows-1251
    std::string locationText;   // Windows-1251
    std::string programFolder;  // UTF-8 path with trailing '/'
    std::string cityName;       // Windows-1251
    int cityNumber = 0;
    std::string battleAddress;  // Windows-1251
    int AutoBack = 1;
    int AutoScan = 1;
    int s1 = 50, s2 = 50, s3 = 50, s4 = 50, s5 = 50;
    int b1 = 50, b2 = 50, b3 = 50, b4 = 50, b5 = 50;
    int guarant = 1;
    int reminder = 0;
    int complect = 0;
    int showImages = 1;      // settings/engine DisplayInlineImages
    int showVideos = 1;      // settings/engine DisplayInlineVideos
    int playSounds = 1;      // settings/engine Play_Background_Sounds
    int playAnimations = 1;  // settings/engine Play_Animations
    int zoom = 100;          // settings/engine ZoomFactor (stored × 1000)
    int PersTimer = 5;
    int directEnter = 1;
    std::string cacheDir;  // UserFolders::imageCache by default (no trailing '/')
    int cacheEnabled = 1;
    int showmap = 1;
    std::string Snd1;
    std::string sd4;  // Windows-1251
    std::string proxyHost = "127.0.0.1";
    int proxyPort = 8080;
    bool proxyEnabled = false;
    int showinf = 0;
    int showchat = 0;
    bool sortEnabled = true;
    bool autoUpdate = false;
    bool encodePasswords = false;  // attribute Encoded of users (read/written by TQV)
    bool zwEnabled = false;
    bool AutoEnter = false;
    std::string Login;
    std::string Password;
    bool UseStandardFavo = false;
    std::string mainFrameName;  // Windows-1251
    std::string aboutHost;      // from Deployment (home host)
    std::string siteHost;       // from Deployment (home host)
    int inBattle = 0;

    // Character status values (set by UpdateHP and UpdateMana of the external object).
    int hp = 0;
    int hpMax = 0;  // UpdateHP argument 2, rounded: the character's full hit points
    double hpShown = 0;
    int hpArg3 = 100;
    int hpArg4 = 12;
    int mana = 0;
    double manaShown = 0;
    int manaArg3 = 100;
    int manaArg4 = 12;

    // The password keys: settings/keys password and office.
    // Printable ASCII (33 ... 126), non-empty; anything else is repaired with the default.
    std::string passwordKey = kDefaultPasswordKey;
    std::string officeKey = kDefaultOfficeKey;
    // The update key: settings/update key, 64 hexadecimal digits; anything else is repaired
    // with the default.
    std::string updateKey = kDefaultUpdateKey;

private:
    uint32_t randSeed_ = 1;
};

// The process-wide settings object, or nullptr before start step 4 / after shutdown step 3.
TMyRegistry* MyRegistry();
// Replaces the process-wide slot (tests; the constructor and destructor do this themselves).
void SetMyRegistry(TMyRegistry* settings);

}  // namespace qv
