/*
 * Tests what happens when the settings dialog closes. CSettingsAfterClose::Run moves the edited
 * TMyRegistry values into the live one, takes the strike and block weights from its Input, saves
 * into the users document, then calls the host and fires option notices. RecordingHost and a
 * subscription to every option name append to the same calls list, so one comparison checks the
 * order of the menu rebuild, the proxy hosts, the notices and the page scripts. Further tests
 * cover replacing blocked hosts, parsing port text, and CSettingsCopy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/COptionTable.h"
#include "core/CSettingsAfterClose.h"
#include "core/CSettingsCopy.h"
#include "core/CXMLWraper.h"
#include "core/CoreTestUtil.h"
#include "core/TMyRegistry.h"

namespace qv {
namespace {

// Records the host calls and the option notices in order.
class RecordingHost : public CSettingsAfterClose::Host {
public:
    void RebuildLoginMenus() override { calls.push_back("login"); }
    void ApplyBlockedHosts() override {
        calls.push_back("hosts");
        // It reads the document at call time, so the test can show the list was saved before the
        // proxy was told.
        hostsSeenByProxy = CSettingsAfterClose::BlockedHostsText(users->root.child("settings"));
    }
    void RunScript(const std::string& script) override { calls.push_back(script); }
    std::vector<std::string> calls;
    std::string hostsSeenByProxy;
    CXMLWraper* users = nullptr;
};

class SettingsAfterCloseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both registries load from the same fresh document and start equal, so every difference
        // is a deliberate edit.
        users.Reset();
        live.Load(users);
        edited.Load(users);
        host.users = &users;
        std::vector<std::string> every;
        for (const COptionRow& row : COptionTable::Rows()) every.push_back(row.Name());
        // Subscribing to every option row puts any notice Run raises into host.calls, in order
        // with the host calls.
        heard = live.Notices().Subscribe(every, [this](const std::string& name) {
            host.calls.push_back("notice " + name);
        });
    }
    test::TempDir dir;
    TMyRegistry live{dir.path(), false};
    TMyRegistry edited{dir.path(), false};
    CXMLWraper users;
    RecordingHost host;
    COptionNotices::Subscription heard;
};

TEST_F(SettingsAfterCloseTest, StepsRunInOrderWithTheEditedValues) {
    edited.progName = "Моя программа";
    edited.showVideos = 0;
    edited.clearOnClose = 0;
    edited.StoreOnMove = 1;
    edited.AddTabClear = 1;  // as before: no notice
    edited.TabClearConfirm = false;
    edited.programicon = 3;
    CSettingsAfterClose::Input in;
    in.strike = {1, 2, 3, 4, 5};
    in.block = {6, 7, 8, 9, 50};  // b5 as before: no notice
    // After trimming, "ab" and the empty line are dropped while "abcd" is kept, and CRLF endings
    // are handled.
    in.blockedHosts = "  ab  \nads.example.org\r\n\n  abcd  \n";
    const std::vector<std::string> changed = CSettingsAfterClose::Run(live, edited, users, in, host);

    const std::vector<std::string> notices = {
        "main/progName", "main/programicon", "Chat/clearOnClose", "Chat/StoreOnMove", "Chat/TabClearConfirm",
        "autohit/b1", "autohit/b2", "autohit/b3", "autohit/b4", "autohit/s1", "autohit/s2", "autohit/s3",
        "autohit/s4", "autohit/s5", "engine/DisplayInlineVideos"};
    // Run returns the changed names in notice order: main, Chat, autohit (b before s), then
    // engine. Unchanged values such as AddTabClear and b5 are left out.
    EXPECT_EQ(changed, notices);
    std::vector<std::string> expected = {"login", "hosts"};
    for (const std::string& n : notices) expected.push_back("notice " + n);
    // The page scripts come after all notices, and the two tab-clear settings share one script.
    for (const char* script : {"if(top.QV)top.QV.ChatTabs.clearTabOnClose=false;", "if(top.QV)top.QV.chatStore=true;",
                               "if(top.QV)top.QV.ChatTabs.tabsHasClear=true;if(top.QV)top.QV.ChatTabs.tabsClearConfirm=false;"})
        expected.push_back(script);
    EXPECT_EQ(host.calls, expected);
    // The edited copy reached the live settings, the weights came from the boxes.
    EXPECT_EQ(live.progName, "Моя программа");
    EXPECT_EQ(live.programicon, 3);
    // in.strike fills s1 to s5 and in.block fills b1 to b5.
    EXPECT_EQ((std::vector<int>{live.s1, live.s2, live.s3, live.s4, live.s5, live.b1, live.b5}),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 50}));
    // Saved into the document before the proxy was told.
    pugi::xml_node settings = users.root.child("settings");
    EXPECT_STREQ(settings.child("main").attribute("progName").value(), "Моя программа");
    EXPECT_STREQ(settings.child("autohit").attribute("s3").value(), "3");
    // Short host lines dropped, the rest trimmed; the proxy saw the new list.
    EXPECT_EQ(CSettingsAfterClose::BlockedHostsText(settings), "ads.example.org\nabcd");
    EXPECT_EQ(host.hostsSeenByProxy, "ads.example.org\nabcd");
}

TEST_F(SettingsAfterCloseTest, BlockedHostsReplaceTheOldList) {
    pugi::xml_node settings = users.root.child("settings");
    CSettingsAfterClose::WriteBlockedHosts(settings, "old.example.org");
    // The second write replaces the first, and "x" is dropped as too short.
    CSettingsAfterClose::WriteBlockedHosts(settings, "new.example.org\nx");
    EXPECT_EQ(CSettingsAfterClose::BlockedHostsText(settings), "new.example.org");
    int n = 0;
    for (pugi::xml_node c : settings.children("BlockedHosts")) (void)c, ++n;
    EXPECT_EQ(n, 1);
}

TEST_F(SettingsAfterCloseTest, TheProxyHearsOnlyOfTheProxyOptionsThatChanged) {
    struct Case {
        const char* name;
        bool enabled;
        const char* host;
        int port;
        bool liveEnabled;
        std::vector<std::string> heard;
    };
    // Only fields that differ are announced: a host change is heard even while the proxy stays
    // off, and toggling alone sends only Proxy/enabled.
    const Case cases[] = {
        {"unchanged, off", false, "127.0.0.1", 8080, false, {}},
        {"switched on", true, "127.0.0.1", 8080, false, {"Proxy/enabled"}},
        {"switched off", false, "127.0.0.1", 8080, true, {"Proxy/enabled"}},
        {"host while on", true, "proxy.example.org", 8080, true, {"Proxy/host"}},
        {"host and port", true, "proxy.example.org", 3128, true, {"Proxy/host", "Proxy/port"}},
        {"host while off", false, "proxy.example.org", 8080, false, {"Proxy/host"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        live.proxyEnabled = c.liveEnabled;
        // The live host and port are reset each round, so only the case values differ.
        live.proxyHost = "127.0.0.1";
        live.proxyPort = 8080;
        edited.proxyEnabled = c.enabled;
        edited.proxyHost = c.host;
        edited.proxyPort = c.port;
        std::vector<std::string> heard;
        auto proxy = live.Notices().Subscribe({"Proxy/host", "Proxy/port", "Proxy/enabled"},
                                              [&](const std::string& name) { heard.push_back(name); });
        CSettingsAfterClose::Input weights;  // the defaults: no weight changes
        CSettingsAfterClose::Run(live, edited, users, weights, host);
        EXPECT_EQ(heard, c.heard);
        // The port reaches the live settings whether or not it was announced.
        EXPECT_EQ(live.proxyPort, c.port);
    }
}

TEST(SettingsPortText, NumberOr8080) {
    EXPECT_EQ(CSettingsAfterClose::PortOfText("3128"), 3128);
    EXPECT_EQ(CSettingsAfterClose::PortOfText(" 81 "), 81);
    EXPECT_EQ(CSettingsAfterClose::PortOfText("abc"), 8080);
    EXPECT_EQ(CSettingsAfterClose::PortOfText("12x"), 8080);
    EXPECT_EQ(CSettingsAfterClose::PortOfText(""), 8080);
    // The text must be all digits apart from surrounding spaces; empty text, letters, trailing
    // junk or a number this large fall back to 8080.
    EXPECT_EQ(CSettingsAfterClose::PortOfText("99999999999"), 8080);
}

TEST(SettingsCopy, TypedCacheFolderAndEncodingFlagCrossOver) {
    test::TempDir dir;
    TMyRegistry a(dir.path(), false), b(dir.path(), false);
    a.cacheDir = dir.path() + "no-such-folder";
    a.encodePasswords = true;
    a.Login = "орден";
    a.zwAlpha = 60;
    a.sortEnabled = false;
    b.developer = true;  // not an option: the copy leaves it
    CSettingsCopy::Copy(a, b);
    // The typed folder is copied as it stands even though it does not exist.
    EXPECT_EQ(b.cacheDir, a.cacheDir);
    EXPECT_TRUE(b.encodePasswords);
    EXPECT_EQ(b.Login, "орден");
    EXPECT_EQ(b.zwAlpha, 60);
    EXPECT_FALSE(b.sortEnabled);
    EXPECT_TRUE(b.developer);
}

}  // namespace
}  // namespace qv
