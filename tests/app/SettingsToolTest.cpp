// Runs the built `qvtool settings` on temporary program folders.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "core/CDataFolderLock.h"
#include "core/CXMLWraper.h"
#include "core/Cp1251.h"
#include "core/TQV.h"
#include "core/CoreTestUtil.h"
#include "common/ToolRunner.h"

namespace qv {
namespace {

using test::TempDir;

using test::RunTool;
using test::ToolRun;

// Turns the tool's output into a map from key to value. Each line is cut at its first tab, which
// drops the "default=..." part, and then split at its first '='. Lines without '=' are skipped,
// and a later line with the same key overwrites an earlier one. For
// "main/windowWidth=600\tdefault=600" the entry is "main/windowWidth" -> "600".
std::map<std::string, std::string> Lines(const std::string& out) {
    std::map<std::string, std::string> m;
    size_t pos = 0;
    while (pos < out.size()) {
        size_t nl = out.find('\n', pos);
        // The last line need not end in a line feed: its end is then the output's end, and pos
        // moves past the size, so the loop stops.
        if (nl == std::string::npos) nl = out.size();
        std::string line = out.substr(pos, nl - pos);
        line = line.substr(0, line.find('\t'));  // the default follows the value
        const size_t eq = line.find('=');
        // Only the first '=' splits, so a value that itself holds '=' is kept whole.
        if (eq != std::string::npos) m[line.substr(0, eq)] = line.substr(eq + 1);
        pos = nl + 1;
    }
    return m;
}

// Every test in this fixture fails at once when the tool binary is missing, rather than failing
// later on exit codes or output.
class SettingsTool : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::FileExists(test::ToolPath())) GTEST_FAIL() << "qvtool not built at " << test::ToolPath();
    }
};

// The tool must refuse a home folder whose lock is held by a live process and must not touch it,
// then work normally once the lock is free.
TEST_F(SettingsTool, AFolderInUseIsLeftAloneAndAFreedOneUsed) {
    TempDir dir;
    const std::string home = dir / "home";
    ::mkdir(home.c_str(), 0700);
    // A live holder: this test process, as a running client would be.
    CDataFolderLock client(home);
    // This test process now holds the lock, so the tool sees a live owner.
    ASSERT_EQ(client.Acquire(), CDataFolderLock::Result::Owner);
    ToolRun r = RunTool("settings --home '" + home + "'");
    // Exit code 1 with nothing printed: the tool stops before loading settings or writing the
    // folder.
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(test::FileExists(home + "/inf/users.xml"));  // nothing loaded, nothing saved

    // After the lock is released, the same command succeeds, creates users.xml and removes its own
    // lock file before it exits.
    client.Release();
    r = RunTool("settings --home '" + home + "'");
    EXPECT_EQ(r.rc, 0);
    EXPECT_TRUE(test::FileExists(home + "/inf/users.xml"));
    EXPECT_FALSE(test::FileExists(home + "/quovant.lock"));  // given back at the end
}

// The home folder does not exist yet, so the tool must create it with its subfolders and data
// files, and print every setting with its default.
TEST_F(SettingsTool, FreshFolderIsCreatedAndEverySettingPrinted) {
    TempDir dir;
    const std::string home = dir / "home";
    ToolRun r = RunTool("settings --home '" + home + "'");
    ASSERT_EQ(r.rc, 0);
    // Keys have the form "section/attribute", and Lines has already stripped the defaults from the
    // values.
    auto m = Lines(r.out);
    EXPECT_EQ(m["main/windowWidth"], "600");
    EXPECT_EQ(m["main/progName"], "Quovant");
    EXPECT_EQ(m["Chat/TabClearConfirm"], "True");
    EXPECT_EQ(m["zw/enabled"], "False");
    EXPECT_EQ(m["cache/dir"], home + "/cache");
    EXPECT_EQ(m["engine/ZoomFactor"], "100000");
    EXPECT_EQ(m["engine/DisplayInlineImages"], "yes");
    EXPECT_EQ(m["Orvane/AutoEnter"], "False");
    EXPECT_EQ(m["users/Encoded"], "False");
    // This is a lower bound, so adding settings does not break the test.
    EXPECT_GE(m.size(), 70u);
    // each option's line carries its default
    EXPECT_NE(r.out.find("main/windowWidth=600\tdefault=600\n"), std::string::npos);
    EXPECT_NE(r.out.find("main/programicon=-1\tdefault=-1\n"), std::string::npos);
    EXPECT_NE(r.out.find("cache/dir=" + home + "/cache\tdefault=" + home + "/cache\n"), std::string::npos);
    for (const char* f : {"ScreenShorts", "daylogs", "plugins", "chatlog", "inf", "inf/common.xml", "inf/users.xml",
                          "inf/navigation.xml", "inf/dungeon.xml", "inf/items.xml"})
        EXPECT_TRUE(test::FileExists(home + "/" + f)) << f;
    // users.xml holds account data and must be readable and writable by its owner only.
    EXPECT_EQ(test::FileMode(home + "/inf/users.xml"), 0600u);
    CXMLWraper users;
    ASSERT_TRUE(users.Open(home + "/inf/users.xml"));
    // A fresh file gets four online-list items and no active account (-1).
    EXPECT_EQ(std::distance(users.root.first_element_by_path("settings/OnlineList").children("item").begin(),
                            users.root.first_element_by_path("settings/OnlineList").children("item").end()), 4);
    EXPECT_STREQ(users.root.child("users").attribute("active").value(), "-1");
    // a second run prints the same and leaves the same file
    const std::string first = test::ReadFile(home + "/inf/users.xml");
    // A second run on a complete folder must change nothing: the same output and a byte-identical
    // users.xml.
    ToolRun again = RunTool("settings --home '" + home + "'");
    EXPECT_EQ(again.out, r.out);
    EXPECT_EQ(test::ReadFile(home + "/inf/users.xml"), first);
}

// The file holds a bad width, valid values the tool must keep, and one encoded account that must
// survive the rewrite.
TEST_F(SettingsTool, RepairsAndKeepsAccounts) {
    TempDir dir;
    // The password is encoded as an encoded users section stores it; the saved file must hold this
    // same text.
    const std::string pw = TQV::Encode(Cp1251::FromUtf8("секрет"), "Kq7;Lm2,Xr9.Vb4?Wz");
    test::WriteFile(dir / "inf/users.xml",
                    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<base><settings><main windowWidth=\"abc\" town=\"2\"/>"
                    "<engine ZoomFactor=\"125000\" DisplayInlineImages=\"Yes\"/></settings>"
                    "<users Encoded=\"True\" active=\"0\"><user login=\"" + Cp1251::FromUtf8("Боец") + "\" password=\"" + pw +
                    "\"/></users></base>");
    ToolRun r = RunTool("settings --home '" + dir.path() + "'");
    ASSERT_EQ(r.rc, 0);
    auto m = Lines(r.out);
    // "abc" is not a number, so windowWidth falls back to its default of 600, while the valid town
    // and ZoomFactor values are kept.
    EXPECT_EQ(m["main/windowWidth"], "600");
    EXPECT_EQ(m["main/town"], "2");
    EXPECT_EQ(m["engine/ZoomFactor"], "125000");
    // The stored "Yes" is not read as "yes" and comes out as "no".
    EXPECT_EQ(m["engine/DisplayInlineImages"], "no");
    EXPECT_EQ(m["users/Encoded"], "True");
    EXPECT_NE(r.out.find("engine/ZoomFactor=125000\tdefault=100000\n"), std::string::npos);
    const std::string saved = test::ReadFile(dir / "inf/users.xml");
    EXPECT_NE(saved.find("windowWidth=\"600\""), std::string::npos);
    EXPECT_NE(saved.find("password=\"" + pw + "\""), std::string::npos);  // encoded again, same text
    // The login, stored in Windows-1251, is written back in the same encoding.
    EXPECT_NE(saved.find(Cp1251::FromUtf8("Боец")), std::string::npos);
}

// QUOVANT_HOME names the folder when --home is absent, and --home wins when both are given.
TEST_F(SettingsTool, QuovantHomeIsTheDefaultFolder) {
    TempDir dir;
    // The second argument of RunTool is an environment assignment placed before the command.
    ToolRun r = RunTool("settings", "QUOVANT_HOME='" + dir.path() + "'");
    ASSERT_EQ(r.rc, 0);
    EXPECT_TRUE(test::FileExists(dir / "inf/users.xml"));
    TempDir other;
    ToolRun o = RunTool("settings --home '" + other.path() + "'", "QUOVANT_HOME='" + dir.path() + "'");
    ASSERT_EQ(o.rc, 0);
    // With both given, the folder named by --home is the one that gets set up.
    EXPECT_TRUE(test::FileExists(other / "inf/users.xml"));
}

// An unparsable users.xml is kept under a new name with its bytes unchanged, and a fresh file
// takes its place.
TEST_F(SettingsTool, BrokenFileIsMovedAsideNotOverwritten) {
    TempDir dir;
    test::WriteFile(dir / "inf/users.xml", "<base><users><user login=");
    ToolRun r = RunTool("settings --home '" + dir.path() + "'");
    ASSERT_EQ(r.rc, 0);
    bool found = false;
    for (const auto& name : test::ListDir(dir / "inf"))
        if (name.rfind("users.xml.broken-", 0) == 0) {
            found = true;
            EXPECT_EQ(test::ReadFile(dir / ("inf/" + name)), "<base><users><user login=");
        }
    EXPECT_TRUE(found);
    // The new users.xml is a fresh one with a settings section.
    EXPECT_NE(test::ReadFile(dir / "inf/users.xml").find("<settings>"), std::string::npos);
}

// Key texts and the Orvane password are masked unless --show-secrets is given.
TEST_F(SettingsTool, SecretsArePrintedOnlyWhenAskedFor) {
    TempDir dir;
    test::WriteFile(dir / "inf/users.xml",
                    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<base><settings>"
                    "<keys password=\"Ab1;Cd2,Ef3.Gh4?Ij\" office=\"Zy9-Xw8=Vu7:Ts6Rq5Po4Nm\"/></settings>"
                    "<Orvane Login=\"me\" Password=\"pw\"/></base>");
    auto hidden = Lines(RunTool("settings --home '" + dir.path() + "'").out);
    for (const char* key : {"keys/password", "keys/office", "Orvane/Password"}) {
        // Without --show-secrets, each secret value prints as eight asterisks.
        EXPECT_EQ(hidden[key], "********") << key;
    }
    auto shown = Lines(RunTool("settings --show-secrets --home '" + dir.path() + "'").out);
    EXPECT_EQ(shown["keys/password"], "Ab1;Cd2,Ef3.Gh4?Ij");
    EXPECT_EQ(shown["Orvane/Password"], "pw");
}

// For each account, the tool reports where its password is kept rather than the password itself,
// in both the plain and the encoded form of the users section.
TEST_F(SettingsTool, SaysWhereEachPasswordLivesWithoutPrintingIt) {
    const struct {
        const char* encoded;
        std::string usersXml;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"False",
         "<user login=\"kept\" password=\"\" passwordStore=\"secret-service\"/>"
         "<user login=\"plain\" password=\"Pa55word-one\"/><user login=\"none\" password=\"\"/>"
         "<user login=\"lost\" password=\"Pa55word-two\" passwordStore=\"secret-service\"/>",
         {{"passwords/account/kept", "secret-service"},
          {"passwords/account/plain", "users.xml (plain text)"},
          {"passwords/account/none", "none"},
          // a password in the file wins over an old marker: that is the one login uses
          {"passwords/account/lost", "users.xml (plain text)"}}},
        {"True", "<user login=\"coded\" password=\"" + TQV::Encode("Pa55word-three", "k3y!") + "\"/>",
         {{"passwords/account/coded", "users.xml (encoded)"}}},
    };
    // Each case gets its own folder, so one case's file cannot affect the next.
    for (const auto& c : cases) {
        TempDir dir;
        // The keys password "k3y!" is the same text used to encode the "coded" account's password
        // in the second case.
        const std::string xml = std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<base><settings>"
                                            "<keys password=\"k3y!\"/></settings><Orvane Login=\"me\" Password=\"\" "
                                            "passwordStore=\"secret-service\"/><users Encoded=\"") +
                                c.encoded + "\">" + c.usersXml + "</users></base>";
        test::WriteFile(dir / "inf/users.xml", xml);
        // Also asked to show secrets: the tool never prints an account's password.
        const std::string out = RunTool("settings --show-secrets --home '" + dir.path() + "'").out;
        auto lines = Lines(out);
        for (const auto& [key, place] : c.expected) EXPECT_EQ(lines[key], place) << key;
        // The Orvane entry has an empty password and a secret-service marker, so it reports
        // secret-service in both cases.
        EXPECT_EQ(lines["passwords/Orvane"], "secret-service");
        // Every account password used here contains "Pa55word", so this one search shows that none
        // of them was printed.
        EXPECT_EQ(out.find("Pa55word"), std::string::npos) << out;
    }
}

// An unknown option is a usage error, exit code 2.
TEST_F(SettingsTool, UnknownArgumentIsRefused) {
    ToolRun r = RunTool("settings --bogus");
    EXPECT_EQ(r.rc, 2);
}

}  // namespace
}  // namespace qv
