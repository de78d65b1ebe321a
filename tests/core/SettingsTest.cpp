/*
 * Tests TMyRegistry against throwaway folders and in-memory documents: its defaults, how Load
 * fills and repairs the settings element, what Save writes back, the key/value listing from
 * SettingLines, the weighted choice of attack and block zones, and the folder helpers. Load both
 * reads fields and at once rewrites unreadable or missing attributes with defaults, while some
 * texts (booleans kept as read, the cache folder) change only at Save. Many tests therefore check
 * the document between the two calls.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/AppFolders.h"
#include "core/CXMLWraper.h"
#include "core/TMyRegistry.h"
#include "core/CoreTestUtil.h"

namespace qv {
namespace {

using test::TempDir;

// A parse failure is a non-fatal EXPECT, so the test goes on and its later checks report what is
// missing.
void Doc(CXMLWraper& d, const std::string& xml) { EXPECT_TRUE(d.LoadFromBytes(xml)); }

// Looks up an element by slash path from the root. A missing element gives the text <no element>,
// so it can't be mistaken for an attribute that is present but empty, as cache/dir is after Load.
std::string Attr(CXMLWraper& d, const char* path, const char* attr) {
    pugi::xml_node n = d.root.first_element_by_path(path);
    return n ? n.attribute(attr).value() : std::string("<no element>");
}


TEST(Settings, DefaultsAndFolders) {
    TempDir dir;
    // Only here is the second argument true, and only here are folders checked: every name in
    // kProgramFolders exists afterwards, but cache and language do not, so cacheDir is a path that
    // is not created.
    TMyRegistry r(dir.path(), true);
    EXPECT_EQ(r.programFolder, dir.path());
    EXPECT_EQ(r.cacheDir, dir.path() + "cache");
    EXPECT_EQ(r.windowWidth, 600);
    EXPECT_EQ(r.windowHeight, 400);
    EXPECT_EQ(r.programicon, -1);
    EXPECT_EQ(r.progName, "Quovant");
    EXPECT_EQ(r.proxyHost, "127.0.0.1");
    EXPECT_EQ(r.proxyPort, 8080);
    EXPECT_EQ(r.zoom, 100);
    EXPECT_EQ(r.PersTimer, 5);
    EXPECT_TRUE(r.TabClearConfirm);
    EXPECT_FALSE(r.HiliteKlanPrivate);
    EXPECT_TRUE(r.sortEnabled);
    EXPECT_EQ(r.passwordKey, "Kq7;Lm2,Xr9.Vb4?Wz");
    EXPECT_EQ(r.officeKey, "Tg5-Pw8=Nc3:Hy6'Jd1<Fs0>Qe");
    for (const char* f : kProgramFolders) EXPECT_TRUE(test::FileExists(dir / f)) << f;
    EXPECT_FALSE(test::FileExists(dir / "cache"));
    EXPECT_FALSE(test::FileExists(dir / "language"));
}

TEST(Settings, MissingSettingsElementCreatesEverySectionAndAttribute) {
    TempDir dir;
    TMyRegistry r(dir.path(), false);
    CXMLWraper d; Doc(d, "<base/>");
    // Load on a bare root creates settings with these ten sections in this fixed order, writes
    // each attribute's default text, and also adds Orvane at the root and an engine element inside
    // settings.
    r.Load(d);
    pugi::xml_node settings = d.root.child("settings");
    ASSERT_TRUE(settings);
    const char* sections[] = {"main", "zw", "guard", "dungeon", "bkrunes", "Chat",
                              "OnlineList", "autohit", "cache", "Proxy"};
    // Walks siblings one by one, so the order is checked as well as presence.
    pugi::xml_node s = settings.first_child();
    for (const char* name : sections) {
        ASSERT_TRUE(s) << name;
        EXPECT_STREQ(s.name(), name);
        s = s.next_sibling();
    }
    EXPECT_EQ(Attr(d, "settings/main", "windowWidth"), "600");
    EXPECT_EQ(Attr(d, "settings/main", "progName"), "Quovant");
    // Booleans are written as True or False, while some flags such as Chat/private and
    // cache/enabled are numbers.
    EXPECT_EQ(Attr(d, "settings/main", "UseStandardFavo"), "False");
    EXPECT_EQ(Attr(d, "settings/main", "programicon"), "-1");
    EXPECT_EQ(Attr(d, "settings/Chat", "TabClearConfirm"), "True");
    EXPECT_EQ(Attr(d, "settings/Chat", "private"), "0");
    EXPECT_EQ(Attr(d, "settings/zw", "enabled"), "False");
    EXPECT_EQ(Attr(d, "settings/autohit", "b3"), "50");
    EXPECT_EQ(Attr(d, "settings/Proxy", "enabled"), "False");
    EXPECT_EQ(Attr(d, "settings/cache", "dir"), "");
    EXPECT_EQ(Attr(d, "settings/cache", "enabled"), "1");
    // Orvane is a child of the root, not of settings.
    EXPECT_EQ(Attr(d, "Orvane", "AutoEnter"), "False");
    EXPECT_EQ(Attr(d, "Orvane", "Login"), "");
    // main holds its keys in the layout's order
    std::vector<std::string> mainKeys;
    // attributes() runs in document order, so this compares the order in which Load appended the
    // keys.
    for (auto a : settings.child("main").attributes()) mainKeys.push_back(a.name());
    const std::vector<std::string> expect = {
        "progName", "close", "open", "windowX", "windowY", "windowWidth", "windowHeight", "town",
        "showToolPanel", "directEnter", "programicon", "showtry", "Secure1", "Secure2", "Info1",
        "Info2", "AutoBack", "AutoScan", "Snd1", "PersTimer", "UseStandardFavo", "TabActivate",
        "TabNew"};
    EXPECT_EQ(mainKeys, expect);
    // no OnlineList items at load; engine element with the debugger values
    EXPECT_FALSE(settings.child("OnlineList").child("item"));
    EXPECT_EQ(Attr(d, "settings/engine", "DisableScriptDebugger"), "yes");
    EXPECT_EQ(Attr(d, "settings/engine", "DisableScriptDebuggerIE"), "yes");

    // save writes them back unchanged, plus four OnlineList items
    r.Save(d);
    EXPECT_EQ(Attr(d, "settings/main", "windowWidth"), "600");
    std::vector<std::string> captions;
    for (pugi::xml_node item : settings.child("OnlineList").children("item")) {
        captions.push_back(item.attribute("caption").value());
        EXPECT_STREQ(item.attribute("enabled").value(), "False");
        EXPECT_STREQ(item.attribute("order").value(), "0");
        EXPECT_FALSE(item.attribute("position"));
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"По имени", "По склонности", "По клану", "По уровню"}));
    // a second save adds no more items
    r.Save(d);
    EXPECT_EQ(std::distance(settings.child("OnlineList").children("item").begin(),
                            settings.child("OnlineList").children("item").end()), 4);
}

TEST(Settings, UnreadableValueIsRepairedWithDefault) {
    TempDir dir;
    TMyRegistry r(dir.path(), false);
    CXMLWraper d; Doc(d, R"(<base><settings><main windowWidth="abc" windowHeight="" town="3" open="1.5"/>
        <Chat TabClearConfirm="maybe" HiliteKlanPrivate="tRuE" SaveChatLogs="0" system="-7"/>
        <zw enabled="2"/></settings></base>)");
    // An attribute that can't be read as its type takes the default, and Load writes that default
    // back at once. A readable value keeps its own text until Save.
    r.Load(d);
    // abc is no number, so 600 is used in the field and in the document.
    EXPECT_EQ(r.windowWidth, 600);
    EXPECT_EQ(Attr(d, "settings/main", "windowWidth"), "600");
    EXPECT_EQ(r.windowHeight, 400);
    EXPECT_EQ(Attr(d, "settings/main", "windowHeight"), "400");
    EXPECT_EQ(r.town, 3);
    // 1.5 is not kept as written: the field and the attribute both end as 1.
    EXPECT_EQ(r.open, 1);
    EXPECT_EQ(Attr(d, "settings/main", "open"), "1");
    EXPECT_TRUE(r.TabClearConfirm);
    EXPECT_EQ(Attr(d, "settings/Chat", "TabClearConfirm"), "True");
    // Booleans are read without regard to case. tRuE counts as true, but since it is readable its
    // text stays until Save below writes True.
    EXPECT_TRUE(r.HiliteKlanPrivate);
    EXPECT_EQ(Attr(d, "settings/Chat", "HiliteKlanPrivate"), "tRuE");  // readable: kept as read
    EXPECT_FALSE(r.SaveChatLogs);
    EXPECT_EQ(r.system, -7);
    // A number other than 0 reads as true: 2 turns zwEnabled on, and Save writes True.
    EXPECT_TRUE(r.zwEnabled);
    r.Save(d);
    EXPECT_EQ(Attr(d, "settings/Chat", "HiliteKlanPrivate"), "True");
    EXPECT_EQ(Attr(d, "settings/Chat", "SaveChatLogs"), "False");
    EXPECT_EQ(Attr(d, "settings/zw", "enabled"), "True");
}

TEST(Settings, IntegerLimitsAndSigns) {
    TempDir dir;
    TMyRegistry r(dir.path(), false);
    CXMLWraper d; Doc(d, R"(<base><settings><main windowX="-2147483648" windowY="2147483648" town="+4"/></settings></base>)");
    r.Load(d);
    // The full 32-bit range is accepted: -2147483648 is INT32_MIN, while 2147483648 is one past
    // INT32_MAX, so it is repaired to the default 0 in both field and attribute. A leading + is
    // allowed.
    EXPECT_EQ(r.windowX, INT32_MIN);
    EXPECT_EQ(r.windowY, 0);  // out of range: repaired
    EXPECT_EQ(Attr(d, "settings/main", "windowY"), "0");
    EXPECT_EQ(r.town, 4);
}

TEST(Settings, CacheFolderRule) {
    TempDir dir;
    TempDir other;
    {
        TMyRegistry r(dir.path(), false);
        CXMLWraper d; Doc(d, R"(<base><settings><cache dir="/no/such/folder/x" enabled="0"/></settings></base>)");
        // A dir that does not exist is not taken. cacheDir falls back to the program folder plus
        // cache, and the attribute keeps its text only until Save writes the fallback path.
        r.Load(d);
        EXPECT_EQ(r.cacheDir, dir.path() + "cache");
        EXPECT_EQ(r.cacheEnabled, 0);
        EXPECT_EQ(Attr(d, "settings/cache", "dir"), "/no/such/folder/x");  // kept until save
        r.Save(d);
        EXPECT_EQ(Attr(d, "settings/cache", "dir"), dir.path() + "cache");
    }
    {
        TMyRegistry r(dir.path(), false);
        // An existing folder is taken as given, with no cache appended.
        const std::string xml = "<base><settings><cache dir=\"" + other.path() + "\"/></settings></base>";
        CXMLWraper d; Doc(d, xml);
        r.Load(d);
        EXPECT_EQ(r.cacheDir, other.path());
    }
}

TEST(Settings, EngineValuesReplaceTheRegistry) {
    TempDir dir;
    TMyRegistry r(dir.path(), false);
    CXMLWraper d; Doc(d, R"(<base><settings><engine DisplayInlineImages="Yes" DisplayInlineVideos="yes"
        Play_Animations="no" ZoomFactor="125000"/></settings></base>)");
    r.Load(d);
    // The flags compare exactly, so only lowercase yes turns one on.
    EXPECT_EQ(r.showImages, 0);  // "Yes" is not "yes"
    EXPECT_EQ(r.showVideos, 1);
    EXPECT_EQ(r.playAnimations, 0);
    EXPECT_EQ(r.playSounds, 1);  // missing: default kept
    // ZoomFactor holds the zoom times 1000. 125000 / 1000 gives 125, and Save multiplies back, so
    // 110 becomes 110000.
    EXPECT_EQ(r.zoom, 125);
    r.zoom = 110;
    r.Save(d);
    EXPECT_EQ(Attr(d, "settings/engine", "ZoomFactor"), "110000");
    // Save writes each flag as yes or no. The Yes that was read as off comes back as no, and the
    // absent sound flag is added as yes.
    EXPECT_EQ(Attr(d, "settings/engine", "DisplayInlineImages"), "no");
    EXPECT_EQ(Attr(d, "settings/engine", "DisplayInlineVideos"), "yes");
    EXPECT_EQ(Attr(d, "settings/engine", "Play_Animations"), "no");
    EXPECT_EQ(Attr(d, "settings/engine", "Play_Background_Sounds"), "yes");
    // 125999 -> 125 (integer division)
    CXMLWraper d2; Doc(d2, R"(<base><settings><engine ZoomFactor="125999"/></settings></base>)");
    // A second Load into another document overwrites zoom. 125999 / 1000 truncates to 125.
    r.Load(d2);
    EXPECT_EQ(r.zoom, 125);
}

TEST(Settings, KeysAreSettingsWithDefaults) {
    TempDir dir;
    TMyRegistry r(dir.path(), false);
    CXMLWraper d; Doc(d, R"(<base><settings><keys password="ab" office="bad key"/></settings></base>)");
    // LoadKeys only reads. A key text is taken when it is non-empty and printable, and a blank
    // does not count as printable. Otherwise the default key is kept, and the document is left
    // unchanged.
    r.LoadKeys(d);
    EXPECT_EQ(r.passwordKey, "ab");
    EXPECT_EQ(r.officeKey, kDefaultOfficeKey);  // a blank is not printable: not taken
    EXPECT_EQ(Attr(d, "settings/keys", "office"), "bad key");  // LoadKeys changes nothing
    // Load goes further and writes the default over the rejected office text.
    r.Load(d);
    EXPECT_EQ(Attr(d, "settings/keys", "office"), kDefaultOfficeKey);  // Load repairs
    CXMLWraper e; Doc(e, "<base/>");
    TMyRegistry r2(dir.path(), false);
    r2.Load(e);
    EXPECT_EQ(Attr(e, "settings/keys", "password"), kDefaultPasswordKey);
    // An empty password attribute is rejected like an unprintable one.
    CXMLWraper f; Doc(f, R"(<base><settings><keys password=""/></settings></base>)");
    r2.LoadKeys(f);
    EXPECT_EQ(r2.passwordKey, kDefaultPasswordKey);
}

TEST(Settings, OrvaneAndOnlineListItemsKept) {
    TempDir dir;
    TMyRegistry r(dir.path(), false);
    CXMLWraper d; Doc(d, R"(<base><Orvane AutoEnter="1" Login="Пользователь" Password="p@ss"/>
        <settings><OnlineList sortEnabled="false"><item caption="x" enabled="True" order="1"/></OnlineList></settings></base>)");
    // Login keeps its non-ASCII text, and sortEnabled reads the lowercase false.
    r.Load(d);
    EXPECT_TRUE(r.AutoEnter);
    EXPECT_EQ(r.Login, "Пользователь");
    EXPECT_EQ(r.Password, "p@ss");
    EXPECT_FALSE(r.sortEnabled);
    // With one item already in the list Save adds no default items, and it rewrites AutoEnter 1 as
    // True.
    r.Save(d);
    EXPECT_EQ(Attr(d, "Orvane", "AutoEnter"), "True");
    int items = 0;
    for (auto it : d.root.first_element_by_path("settings/OnlineList").children("item")) { (void)it; ++items; }
    EXPECT_EQ(items, 1);
}

TEST(Settings, SettingLinesCoverEveryKey) {
    TempDir dir;
    TMyRegistry r(dir.path(), false);
    std::map<std::string, std::string> lines;
    // Keys are section/attribute and values are the current texts. Each key must appear only once.
    for (auto& [k, v] : r.SettingLines()) {
        EXPECT_EQ(lines.count(k), 0u) << k;
        lines[k] = v;
    }
    EXPECT_EQ(lines["main/windowWidth"], "600");
    EXPECT_EQ(lines["Chat/TabClearConfirm"], "True");
    EXPECT_EQ(lines["cache/dir"], dir.path() + "cache");
    // Zoom 100 is listed as Save writes it, times 1000.
    EXPECT_EQ(lines["engine/ZoomFactor"], "100000");
    EXPECT_EQ(lines["engine/DisplayInlineImages"], "yes");
    EXPECT_EQ(lines["Orvane/Login"], "");
    EXPECT_EQ(lines["users/Encoded"], "False");
    EXPECT_EQ(lines["keys/password"], kDefaultPasswordKey);
    // every attribute a save writes has a line
    CXMLWraper d; Doc(d, "<base/>");
    r.Save(d);
    size_t attrs = 0;
    for (pugi::xml_node s : d.root.child("settings").children())
        for (auto a : s.attributes()) {
            ++attrs;
            EXPECT_EQ(lines.count(std::string(s.name()) + "/" + a.name()), 1u) << s.name() << "/" << a.name();
        }
    for (auto a : d.root.child("Orvane").attributes()) {
        ++attrs;
        EXPECT_EQ(lines.count(std::string("Orvane/") + a.name()), 1u);
    }
    EXPECT_EQ(attrs + 1, lines.size());  // + users/Encoded
}

TEST(Settings, SettingLinesHideTheOrderSitePassword) {
    TempDir dir;
    TMyRegistry r(dir.path(), false);
    auto find = [](const std::vector<std::pair<std::string, std::string>>& v, const std::string& k) {
        for (auto& [key, value] : v)
            if (key == k) return value;
        return std::string("<none>");
    };
    // An empty password shows as empty. Once set it is masked as eight stars, and
    // SettingLines(true) gives the real text.
    EXPECT_EQ(find(r.SettingLines(), "Orvane/Password"), "");
    r.Password = "hunter2";
    EXPECT_EQ(find(r.SettingLines(), "Orvane/Password"), "********");
    EXPECT_EQ(find(r.SettingLines(true), "Orvane/Password"), "hunter2");
}

TEST(Settings, BrowserVersionUsesQuestionMark) {
    TempDir dir;
    TMyRegistry r(dir.path(), false);
    // The separator placed before page arguments is ?.
    EXPECT_GE(r.BrowserVersion(), 7);
    EXPECT_STREQ(r.PageArgumentSeparator(), "?");
}

TEST(ZoneChoice, AllWeightsZero) {
    const int w[5] = {0, 0, 0, 0, 0};
    int t[5];
    // WeightsToThresholds makes running sums at 10 per weight point. With a zero sum every zone
    // gets an equal step of 10.
    TMyRegistry::WeightsToThresholds(w, t);
    EXPECT_EQ(std::vector<int>(t, t + 5), (std::vector<int>{10, 20, 30, 40, 50}));
    // ZoneForRandom picks the first zone whose threshold is not below the number: 0..10 give zone
    // 0, 11..20 zone 1, and 49 falls in 41..50, zone 4.
    EXPECT_EQ(TMyRegistry::ZoneForRandom(t, 0), 0);
    EXPECT_EQ(TMyRegistry::ZoneForRandom(t, 10), 0);
    EXPECT_EQ(TMyRegistry::ZoneForRandom(t, 11), 1);
    EXPECT_EQ(TMyRegistry::ZoneForRandom(t, 49), 4);
}

TEST(ZoneChoice, MiddleZonesNeverPicked) {
    const int w[5] = {50, 0, 0, 0, 50};
    int t[5];
    TMyRegistry::WeightsToThresholds(w, t);
    // Zones 1 to 3 share the threshold 500 and so have empty ranges. Every number from 0 to 999
    // maps to zone 0 (up to 500) or to zone 4.
    EXPECT_EQ(std::vector<int>(t, t + 5), (std::vector<int>{500, 500, 500, 500, 1000}));
    for (int r = 0; r < 1000; ++r) {
        const int z = TMyRegistry::ZoneForRandom(t, r);
        EXPECT_TRUE(z == 0 || z == 4) << r;
    }
    TempDir dir;
    TMyRegistry reg(dir.path(), false);
    // Same weights, now through the member fields. BuildThresholds fills a ten-entry array that
    // both picks read. Only the attack pick is held to zones 0 and 4, and block picks are checked
    // just for range.
    reg.s1 = 50; reg.s2 = reg.s3 = reg.s4 = 0; reg.s5 = 50;
    int th[10];
    reg.BuildThresholds(th);
    reg.SeedRandom(12345);
    for (int i = 0; i < 2000; ++i) {
        const int z = reg.PickAttackZone(th);
        EXPECT_TRUE(z == 0 || z == 4);
        const int b = reg.PickBlockZone(th);
        EXPECT_GE(b, 0);
        EXPECT_LE(b, 4);
    }
}

TEST(ZoneChoice, GeneratorRange) {
    TempDir dir;
    TMyRegistry reg(dir.path(), false);
    reg.SeedRandom(1);
    for (int i = 0; i < 10000; ++i) {
        // NextRandom stays within 0..32767.
        const int v = reg.NextRandom();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 32767);
    }
    // a sum of -5 gives thresholds that end at 0: never a division by zero
    const int w[5] = {-5, 0, 0, 0, 0};
    int t[10];
    TMyRegistry::WeightsToThresholds(w, t);
    // Both halves of the ten-entry array get the same thresholds, so PickAttackZone sees a total
    // of 0 whichever half it reads.
    TMyRegistry::WeightsToThresholds(w, t + 5);
    EXPECT_EQ(t[4], 0);
    EXPECT_EQ(reg.PickAttackZone(t), 0);
}

TEST(Folders, ProgramFolderRule) {
    // A non-empty first argument is the folder itself, with a / added. Otherwise a non-empty
    // second argument gets the fixed subfolder name, and only when both are null or empty is the
    // third used, with .local/share and the same name. A trailing / on the second or third is not
    // doubled.
    EXPECT_EQ(ProgramFolderFrom("/q/home", "/x", "/h"), "/q/home/");
    EXPECT_EQ(ProgramFolderFrom("", "/x", "/h"), "/x/quovant/");
    EXPECT_EQ(ProgramFolderFrom(nullptr, nullptr, "/h"), "/h/.local/share/quovant/");
    EXPECT_EQ(ProgramFolderFrom(nullptr, "", "/h/"), "/h/.local/share/quovant/");
    EXPECT_EQ(ProgramFolderFrom(nullptr, "/x/", "/h"), "/x/quovant/");
}

TEST(Folders, DeveloperCommandLine) {
    // Only an exact two-element command line counts: the program name and Developer=1, case and
    // spacing as written. Extra arguments, another position or a trailing blank all give false,
    // and the argc/argv form gives the same answers.
    EXPECT_TRUE(IsDeveloperCommandLine({"quovant", "Developer=1"}));
    EXPECT_FALSE(IsDeveloperCommandLine({"quovant", "developer=1"}));
    EXPECT_FALSE(IsDeveloperCommandLine({"quovant", "Developer=1", "x"}));
    EXPECT_FALSE(IsDeveloperCommandLine({"quovant", "x", "Developer=1"}));
    EXPECT_FALSE(IsDeveloperCommandLine({"quovant"}));
    EXPECT_FALSE(IsDeveloperCommandLine({"quovant", "Developer=1 "}));
    const char* argv[] = {"quovant", "Developer=1"};
    EXPECT_TRUE(IsDeveloperCommandLine(2, argv));
}

TEST(Folders, CreationIsOneLevelAndIgnoresFailures) {
    TempDir dir;
    CreateProgramFolders(dir / "missing/parent");  // the program folder is made with parents
    EXPECT_TRUE(test::FileExists(dir / "missing/parent/inf"));
    // The program folder itself gets mode 0700.
    EXPECT_EQ(test::FileMode(dir / "missing/parent"), 0700u);
    // A plain file named inf sits where a folder should go. Creation does not stop there, and
    // chatlog is still made.
    test::WriteFile(dir / "inf", "a file in the way");
    CreateProgramFolders(dir.path());
    EXPECT_TRUE(test::FileExists(dir / "chatlog"));
}

TEST(Folders, EveryFolderOfTheDataFolderIsPrivate) {
    TempDir dir;
    const std::string home = dir / "home";
    CreateProgramFolders(home);
    for (const char* name : kProgramFolders) EXPECT_EQ(test::FileMode(home + "/" + name), 0700u) << name;
    // Folders an older version left readable by others are closed at the next start; a file
    // of another name and a link are not touched.
    for (const char* name : {"cache", "engine", "chatlog", "other"}) {
        std::filesystem::create_directories(home + "/" + name);
        ::chmod((home + "/" + name).c_str(), 0755);
    }
    std::filesystem::create_directories(dir / "elsewhere");
    ::chmod((dir / "elsewhere").c_str(), 0755);
    std::filesystem::remove(home + "/plugins");
    std::filesystem::create_directory_symlink(dir / "elsewhere", home + "/plugins");
    // Listed folders found at 0755 are set back to 0700. A name outside kProgramFolders keeps its
    // mode, and plugins, now a link to a 0755 folder, is not followed.
    CreateProgramFolders(home);
    for (const char* name : {"cache", "engine", "chatlog"}) EXPECT_EQ(test::FileMode(home + "/" + name), 0700u) << name;
    EXPECT_EQ(test::FileMode(home + "/other"), 0755u);
    EXPECT_EQ(test::FileMode(dir / "elsewhere"), 0755u);
}

TEST(Folders, WritabilityProbeLeavesNothingBehind) {
    TempDir dir;
    test::WriteFile(dir / "file", "x");
    const struct {
        std::string folder;
        bool writable;
    } cases[] = {{dir.path(), true}, {dir / "missing", false}, {dir / "file", false}};
    // An existing folder is writable, while a missing path and a plain file are not. Afterwards
    // only the file made above remains, so the probe leaves nothing behind.
    for (const auto& c : cases) EXPECT_EQ(FolderWritable(c.folder), c.writable) << c.folder;
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"file"});
}

TEST(Folders, MakePrivateFolderMakesEachMissingLevelPrivate) {
    TempDir dir;
    std::filesystem::create_directories(dir / "kept");
    ::chmod((dir / "kept").c_str(), 0755);
    // Each missing level is created with 0700, a trailing / is accepted, and the result is true.
    EXPECT_TRUE(MakePrivateFolder(dir / "kept/a/b/"));
    EXPECT_EQ(test::FileMode(dir / "kept"), 0755u);  // existing levels stay as they are
    EXPECT_EQ(test::FileMode(dir / "kept/a"), 0700u);
    EXPECT_EQ(test::FileMode(dir / "kept/a/b"), 0700u);
    EXPECT_TRUE(MakePrivateFolder(dir / "kept/a/b"));  // already there
    test::WriteFile(dir / "file", "x");
    // A path through a file, a file itself and an empty path all give false.
    EXPECT_FALSE(MakePrivateFolder(dir / "file/sub"));
    EXPECT_FALSE(MakePrivateFolder(dir / "file"));
    EXPECT_FALSE(MakePrivateFolder(""));
}

}  // namespace
}  // namespace qv
