// Where the client writes: the data folder, the caches, the log and the instance socket, over
// the environment's combinations; and the one move of what an older version kept in the data
// folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/AppFolders.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"

namespace qv {
namespace {

using test::TempDir;

// UserFoldersFrom reads only the FolderEnvironment it is given, never the process. The six values
// are QUOVANT_HOME, the XDG data, cache and state folders, the socket folder's source and HOME;
// the fifth gives the socket folder, as "/run/user/7" shows.
TEST(UserFolders, RuleOverTheEnvironment) {
    struct Case {
        const char* what;
        FolderEnvironment env;
        UserFolders expected;
    };
    // Expected fields in order: data, image cache, engine cache, log file, socket folder and the
    // one-folder flag. Without QUOVANT_HOME, an XDG value is used only when it is absolute and not
    // empty, and "quovant" is added to it. Otherwise HOME's .local/share, .cache or .local/state
    // is used, and the socket falls back to the data folder.
    const Case cases[] = {
        {"nothing but HOME: the desktop's default folders, the socket in the data folder",
         {nullptr, nullptr, nullptr, nullptr, nullptr, "/h"},
         {"/h/.local/share/quovant/", "/h/.cache/quovant/images", "/h/.cache/quovant/engine",
          "/h/.local/state/quovant/quovant.log", "/h/.local/share/quovant/", false}},
        {"every XDG variable set",
         {nullptr, "/d", "/c", "/s", "/run/user/7", "/h"},
         {"/d/quovant/", "/c/quovant/images", "/c/quovant/engine", "/s/quovant/quovant.log",
          "/run/user/7/", false}},
        {"trailing slashes are folded",
         {nullptr, "/d//", "/c/", "/s/", "/run/user/7/", "/h/"},
         {"/d/quovant/", "/c/quovant/images", "/c/quovant/engine", "/s/quovant/quovant.log",
          "/run/user/7/", false}},
        {"relative XDG values are ignored",
         {nullptr, "d", "c", "./s", "run", "/h"},
         {"/h/.local/share/quovant/", "/h/.cache/quovant/images", "/h/.cache/quovant/engine",
          "/h/.local/state/quovant/quovant.log", "/h/.local/share/quovant/", false}},
        {"empty XDG values count as unset",
         {"", "", "", "", "", "/h"},
         {"/h/.local/share/quovant/", "/h/.cache/quovant/images", "/h/.cache/quovant/engine",
          "/h/.local/state/quovant/quovant.log", "/h/.local/share/quovant/", false}},
        {"QUOVANT_HOME keeps everything in one folder, whatever XDG says",
         {"/q", "/d", "/c", "/s", "/run/user/7", "/h"},
         {"/q/", "/q/cache", "/q/engine/cache", "/q/quovant.log", "/q/", true}},
        {"QUOVANT_HOME with a trailing slash",
         {"/q/", nullptr, nullptr, nullptr, nullptr, nullptr},
         {"/q/", "/q/cache", "/q/engine/cache", "/q/quovant.log", "/q/", true}},
    };
    // Each field is checked on its own, so a failure names both the field and the case.
    for (const Case& c : cases) {
        const UserFolders f = UserFoldersFrom(c.env);
        EXPECT_EQ(f.data, c.expected.data) << c.what;
        EXPECT_EQ(f.imageCache, c.expected.imageCache) << c.what;
        EXPECT_EQ(f.engineCache, c.expected.engineCache) << c.what;
        EXPECT_EQ(f.logFile, c.expected.logFile) << c.what;
        EXPECT_EQ(f.socketFolder, c.expected.socketFolder) << c.what;
        EXPECT_EQ(f.oneFolder, c.expected.oneFolder) << c.what;
        // The data folder follows the same rule as the program folder everywhere else.
        EXPECT_EQ(f.data, ProgramFolderFrom(c.env.quovantHome, c.env.xdgDataHome, c.env.home)) << c.what;
    }
}

// Sets the folder variables of the process for one test and puts the old values back.
class FolderEnvironmentTest : public ::testing::Test {
protected:
    // Saves the four variables first. Then it clears QUOVANT_HOME and points the XDG data, cache
    // and state folders into the temporary folder, so the default data folder becomes
    // dir/data/quovant. HOME and the socket variable keep their values.
    void SetUp() override {
        for (const char* n : kNames) {
            const char* v = std::getenv(n);
            saved_[Index(n)] = v ? std::optional<std::string>(v) : std::nullopt;
        }
        ::unsetenv("QUOVANT_HOME");
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (dir / "cache-home").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    }
    // Puts back each saved value, or unsets a variable that was unset before, so later tests see
    // the environment they started with.
    void TearDown() override {
        for (const char* n : kNames) {
            const auto& v = saved_[Index(n)];
            if (v) ::setenv(n, v->c_str(), 1); else ::unsetenv(n);
        }
    }
    static constexpr const char* kNames[4] = {"QUOVANT_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"};
    // Position of a name in kNames. It is only called with names from kNames, so the fallback 0 is
    // not reached.
    static size_t Index(const char* n) {
        for (size_t i = 0; i < 4; ++i)
            if (std::string(kNames[i]) == n) return i;
        return 0;
    }
    TempDir dir;
    // One slot per kNames entry, in the same order; nullopt records that the variable was unset.
    std::optional<std::string> saved_[4];
};

// UserFoldersFor picks the rule from the data folder it gets. The default folder (here
// dir/data/quovant) or an empty path gives the XDG split. Any other folder keeps everything inside
// it, as QUOVANT_HOME does.
TEST_F(FolderEnvironmentTest, TheDefaultDataFolderGetsTheXdgSetAFolderNamedElsewhereKeepsAll) {
    const UserFolders xdg = UserFoldersFor(dir / "data/quovant");
    EXPECT_FALSE(xdg.oneFolder);
    EXPECT_EQ(xdg.imageCache, dir / "cache-home/quovant/images");
    EXPECT_EQ(UserFoldersFor({}).imageCache, xdg.imageCache) << "empty = the default data folder";
    const UserFolders named = UserFoldersFor(dir / "elsewhere");
    EXPECT_TRUE(named.oneFolder);
    EXPECT_EQ(named.imageCache, dir / "elsewhere/cache");

    // The settings' default image cache follows (what the proxy and the settings dialog use).
    TMyRegistry xdgSettings({}, false);
    // A registry built with an empty folder takes its default cacheDir from the same rule; one
    // given another folder gets that folder's cache.
    EXPECT_EQ(xdgSettings.cacheDir, dir / "cache-home/quovant/images");
    TMyRegistry named2(dir / "elsewhere", false);
    EXPECT_EQ(named2.cacheDir, dir / "elsewhere/cache");
}

// An old layout under the default data folder: the image cache, the engine's cache and storage,
// the log and one rotated log.
TEST_F(FolderEnvironmentTest, AnOlderDataFolderMovesOnce) {
    const std::string data = dir / "data/quovant/";
    test::WriteFile(data + "cache/i/a.gif", "GIF89a");
    test::WriteFile(data + "engine/cache/Cache_Data/x", "engine");
    test::WriteFile(data + "engine/Cookies", "cookies");
    test::WriteFile(data + "quovant.log", "line\n");
    test::WriteFile(data + "quovant.log.1", "older\n");
    const UserFolders f = UserFoldersFor(data);

    // An empty result. The image cache moves to the XDG cache, the engine's cache folder is
    // deleted rather than moved, its other files stay, and both logs follow the new log file.
    EXPECT_TRUE(MoveToUserFolders(f).empty());
    EXPECT_EQ(test::ReadFile(f.imageCache + "/i/a.gif"), "GIF89a");
    EXPECT_FALSE(test::FileExists(data + "cache"));
    EXPECT_FALSE(test::FileExists(data + "engine/cache")) << "the engine's cache refills";
    EXPECT_EQ(test::ReadFile(data + "engine/Cookies"), "cookies") << "the engine's storage stays";
    EXPECT_EQ(test::ReadFile(f.logFile), "line\n");
    EXPECT_EQ(test::ReadFile(f.logFile + ".1"), "older\n");
    // The state folder that now holds the log is left open to its owner only.
    EXPECT_EQ(test::FileMode(dir / "state/quovant"), 0700u);

    // A second start finds nothing to move and leaves the new places alone.
    EXPECT_TRUE(MoveToUserFolders(f).empty());
    // The second run leaves the moved cache intact.
    EXPECT_EQ(test::ReadFile(f.imageCache + "/i/a.gif"), "GIF89a");
}

// The old cache stays where it is when the new image cache folder already exists, so nothing is
// merged into it. A folder other than the default one is in one-folder mode, where the old places
// already are the new ones, so nothing moves.
TEST_F(FolderEnvironmentTest, NothingMovesOntoWhatIsThereNorInOneFolderMode) {
    const std::string data = dir / "data/quovant/";
    test::WriteFile(data + "cache/i/old.gif", "old");
    test::WriteFile(dir / "cache-home/quovant/images/i/new.gif", "new");
    EXPECT_TRUE(MoveToUserFolders(UserFoldersFor(data)).empty());
    EXPECT_EQ(test::ReadFile(data + "cache/i/old.gif"), "old");
    EXPECT_FALSE(test::FileExists(dir / "cache-home/quovant/images/i/old.gif"));

    const std::string portable = dir / "stick/";
    test::WriteFile(portable + "cache/i/a.gif", "a");
    test::WriteFile(portable + "engine/cache/x", "x");
    test::WriteFile(portable + "quovant.log", "l");
    EXPECT_TRUE(MoveToUserFolders(UserFoldersFor(portable)).empty());
    EXPECT_TRUE(test::FileExists(portable + "cache/i/a.gif"));
    EXPECT_TRUE(test::FileExists(portable + "engine/cache/x"));
    EXPECT_TRUE(test::FileExists(portable + "quovant.log"));
}

}  // namespace
}  // namespace qv
