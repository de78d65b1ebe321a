#pragma once
// The settings object: every persisted option with its default, load and save against the
// settings document (inf/users.xml), the random zone choice and the browser version. What the
// game tells the client during a run is not here but in GameSession (model/GameSession.h); the
// program's hosts are the deployment's (Deployment.h).
//
// Text encodings: the stored options (progName, Snd1, cacheDir, proxyHost, Login, Password,
// passwordKey, officeKey) and programFolder are UTF-8, exactly as the settings document holds
// them.
//
// The program constructs one (start step 4) and hands it to whoever needs it, through
// constructors and parameters; there is no process-wide accessor. Tests construct their own
// objects on temporary folders.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "core/COptionNotices.h"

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
    // programFolder means DefaultProgramFolder() (AppFolders.h).
    explicit TMyRegistry(std::string programFolder = {}, bool createFolders = true);
    ~TMyRegistry();
    TMyRegistry(const TMyRegistry&) = delete;
    TMyRegistry& operator=(const TMyRegistry&) = delete;

    // Load (start step 8) and Save (settings dialog close, data module destruction) against
    // the settings document (the data module's usersDocument), with the browser-engine values
    // in the element settings/engine. Save never writes the file.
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

    // The subscribers of each option (COptionNotices.h).
    COptionNotices& Notices() { return notices_; }
    // Sets the option named "section/key" from its stored text and, when the value changed,
    // tells that option's subscribers. False: no such option, or the text does not read as its
    // kind (the value is kept).
    bool Set(const std::string& name, const std::string& text);
    // The same for a number (a flag takes 0/1).
    bool SetNumber(const std::string& name, int value);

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
    // Stored options get their defaults, ranges and captions from their rows in COptionTable;
    // the others are facts of the program (browser version, developer build, its folders).
    int browserVersion = 0;
    bool developer = false;
    int close{};
    int open{};
    int windowX{}, windowY{}, windowWidth{}, windowHeight{};
    int town{};
    int showToolPanel{};
    int speed{};
    int system{};
    int private_{};  // Chat/private ("private" is a C++ keyword)
    int sound{};
    int popup{};
    int newOnPrivate{};
    int clearOnClose{};
    int StoreOnMove{};
    int AddTabClear{};
    bool TabClearConfirm{};
    bool HiliteKlanPrivate{};
    bool SaveChatLogs{};
    int zwTop{};
    int zwNew{};
    int zwAlpha{};
    int zwMax{};
    int zwClose{};
    int programicon{};
    int showtry{};
    int Secure1{};
    int Secure2{};
    int Info1{};
    int Info2{};
    int TabActivate{};
    int TabNew{};
    std::string progName{};
    std::string programFolder;  // UTF-8 path with trailing '/'
    int AutoBack{};
    int AutoScan{};
    int s1{}, s2{}, s3{}, s4{}, s5{};
    int b1{}, b2{}, b3{}, b4{}, b5{};
    int guarant{};
    int reminder{};
    int complect{};
    int showImages{};      // settings/engine DisplayInlineImages
    int showVideos{};      // settings/engine DisplayInlineVideos
    int playSounds{};      // settings/engine Play_Background_Sounds
    int playAnimations{};  // settings/engine Play_Animations
    int zoom{};          // settings/engine ZoomFactor (stored × 1000)
    int PersTimer{};
    int directEnter{};
    std::string cacheDir;  // UserFolders::imageCache by default (no trailing '/')
    int cacheEnabled{};
    int showmap{};
    std::string Snd1{};
    std::string proxyHost{};
    int proxyPort{};
    bool proxyEnabled{};
    int showinf{};
    int showchat{};
    bool sortEnabled{};
    bool autoUpdate{};
    bool encodePasswords{};  // attribute Encoded of users (read/written by TQV)
    bool zwEnabled{};
    bool AutoEnter{};
    std::string Login{};
    std::string Password{};
    bool UseStandardFavo{};

    // The password keys: settings/keys password and office.
    // Printable ASCII (33 ... 126), non-empty; anything else is repaired with the default.
    std::string passwordKey;
    std::string officeKey;
    // The update key: settings/update key, 64 hexadecimal digits; anything else is repaired
    // with the default.
    std::string updateKey;

private:
    uint32_t randSeed_ = 1;
    COptionNotices notices_;
};

}  // namespace qv
