#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pages/Cache.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

TEST(Cache, CookieTextDecoding) {
    const std::pair<std::string, std::string> cases[] = {
        {"%0A", "\r"}, {"%0D", "\n"}, {"%41", "A"}, {"%4a%4A", "JJ"}, {"a+b", "a b"},
        {"x%4", "x"},  {"x%", "x"},   {"%zz", std::string(1, '\0')}, {"%E6", "\xE6"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(DecodeCookieText(in), out) << in;
}

TEST(Cache, CharacterFromTheBattleCookie) {
    EXPECT_EQ(CharacterFromCookieText("a=1; battle=Bob+%E6; c=2"), "Bob \xE6");
    const std::string withId = "battle=x%20battleid%3D5; city=sun";
    EXPECT_EQ(CharacterFromCookieText(withId), withId);
    EXPECT_EQ(CharacterFromCookieText("battle=; c=1"), "battle=; c=1");
    EXPECT_EQ(CharacterFromCookieText("battle=Bob"), "battle=Bob");  // no ";" after the value
    EXPECT_EQ(CharacterFromCookieText("city=sun"), "city=sun");
}

TEST(Cache, UserAgentGetsTheProgramVersionBeforeTheLastParenthesis) {
    bool inserted = false;
    EXPECT_EQ(AgentWithProgramVersion("Mozilla/5.0 (X11; Linux x86_64)", "3.0.0.1", &inserted),
              "Mozilla/5.0 (X11; Linux x86_64; Quovant/3.0.0.1)");
    EXPECT_TRUE(inserted);
    // A ")" further than eight characters from the end is not taken.
    EXPECT_EQ(AgentWithProgramVersion("Mozilla/5.0 (X11) Engine/123456", "1", &inserted),
              "Mozilla/5.0 (X11) Engine/123456");
    EXPECT_FALSE(inserted);

    ResetUserAgent();
    int asked = 0;
    auto engine = [&]() -> std::optional<std::string> {
        ++asked;
        return std::string(asked == 1 ? "Agent/1.0 without" : "Agent (X)");
    };
    EXPECT_EQ(BuildUserAgent(engine), "Agent/1.0 without");  // used unchanged, asked again next time
    EXPECT_EQ(BuildUserAgent(engine), "Agent (X; Quovant/" + ProgramVersionText() + ")");
    EXPECT_EQ(BuildUserAgent(engine), "Agent (X; Quovant/" + ProgramVersionText() + ")");
    EXPECT_EQ(asked, 2);
    ResetUserAgent();
    EXPECT_EQ(BuildUserAgent([] { return std::optional<std::string>(); }), "");
    EXPECT_EQ(ProgramVersionText().empty(), false);
}

TEST(Cache, GameCookieListCoversEveryHostWithThreeCookies) {
    const auto list = GameCookieClearList({"www.arenagame.com", "suncity.arenagame.com"});
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].first, "http://www.arenagame.com");
    EXPECT_EQ(list[0].second, "battle=; expires = Sat, 01-Jan-2000 00:00:00 GMT");
    EXPECT_EQ(list[4].second, "city=; expires = Sat, 01-Jan-2000 00:00:00 GMT");
    EXPECT_EQ(list[5].second, "dg=; expires = Sat, 01-Jan-2000 00:00:00 GMT");
}

void Touch(const fs::path& p) { std::ofstream(p) << "x"; }

// The game's cookies are those of its domains, whether set for one host or for the whole
// domain; names that only end like a game domain are someone else's.
TEST(Cache, GameCookieDomainMatch) {
    const std::vector<std::string> game = {".arenagame.com", ".arenagame.ru"};
    const std::vector<std::pair<std::string, bool>> cases = {
        {".arenagame.com", true},           // the demo's and the game's login cookie
        {"arenagame.com", true},            // the same without its dot
        {"capitalcity.arenagame.com", true},  // one host
        {".suncity.arenagame.ru", true},    // the other domain, below a host
        {"WWW.ArenaGame.COM", true},        // letter case
        {"notarenagame.com", false},
        {"arenagame.com.example.net", false},
        {"arenagame.org", false},
        {".", false},
        {"", false},
    };
    for (const auto& [domain, expected] : cases) EXPECT_EQ(IsGameCookieDomain(domain, game), expected) << domain;
    // A deployment without a second domain: an empty suffix matches nothing.
    EXPECT_FALSE(IsGameCookieDomain("example.net", {".arenagame.com", ""}));
    EXPECT_TRUE(IsGameCookieDomain(".arenagame.com", {"arenagame.com", ""}));
}

TEST(Cache, ImageCacheFolderKeepsSmileysDotFilesAndLinkTargets) {
    const fs::path base = fs::path(QV_BINARY_DIR) / "pages-cache-clear";
    fs::remove_all(base);
    const fs::path cache = base / "cache";
    const fs::path outside = base / "outside";
    fs::create_directories(cache / "i" / "items");
    fs::create_directories(cache / "i" / "smile");
    fs::create_directories(outside);
    Touch(cache / "i" / "items" / "a.gif");
    Touch(cache / "i" / "b.gif");
    Touch(cache / "i" / "smile" / "s.gif");
    Touch(cache / ".keep");
    Touch(outside / "precious.txt");
    fs::create_directory_symlink(outside, cache / "link");

    const CacheClearResult r = ClearImageCacheFolder(cache.string());
    EXPECT_EQ(r.files, 3);        // a.gif, b.gif and the link itself
    EXPECT_EQ(r.directories, 1);  // items; i keeps smile, cache keeps .keep
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.Message(), "Удалено директорий: 1\r\nУдалено файлов: 3");
    EXPECT_TRUE(fs::exists(cache / "i" / "smile" / "s.gif"));
    EXPECT_TRUE(fs::exists(cache / ".keep"));
    EXPECT_FALSE(fs::exists(cache / "i" / "items"));
    EXPECT_TRUE(fs::exists(outside / "precious.txt"));

    // Without the kept entries the whole folder goes.
    fs::remove_all(cache / "i" / "smile");
    fs::remove(cache / ".keep");
    const CacheClearResult r2 = ClearImageCacheFolder(cache.string() + "/");
    EXPECT_EQ(r2.directories, 2);
    EXPECT_FALSE(fs::exists(cache));
    fs::remove_all(base);
}

}  // namespace
}  // namespace qv
