/*
 * Tests how user plug-in scripts get into a game page. They cover which page origins count as the
 * game, which listed files go into the combined frame script and in what order, how file text
 * becomes a JavaScript string literal, which console messages belong to a plug-in, and how the
 * plug-in log keeps its newest lines. The fixture gives each test a temporary folder with a
 * plugins/ subfolder and builds list entries with a chosen state, so one list can mix enabled,
 * disabled, missing, outside and linked files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/CPluginLog.h"
#include "core/CPluginScripts.h"
#include "core/CoreTestUtil.h"
#include "core/Deployment.h"

namespace qv {
namespace {

using test::WriteFile;

class PluginScriptsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // dir.path() ends with a separator, as the plain concatenations below rely on, so folder also
    // ends with one and a file name can be appended directly.
    std::string folder = dir.path() + "plugins/";
    // Only file and state are set; state 1 is the enabled default and 0 disables, as off.js shows.
    CPluginList::Entry Entry(const std::string& file, int state = 1) {
        CPluginList::Entry e;
        e.file = file;
        e.state = state;
        return e;
    }
};

// Matching ignores letter case, a trailing dot and slash and a port, and accepts https and the
// bare domain. It rejects a game domain used as a prefix of another host, user info before the
// host, schemes other than http(s), and the empty string.
TEST(PluginScriptsOrigin, OnlyTheGamesHostsOverHttp) {
    const std::string domain = Hosts().Domain1();
    struct Case {
        std::string origin;
        bool game;
    } cases[] = {
        {"http://capitalcity." + domain, true},
        {"https://capitalcity." + domain + ":8443", true},
        {"http://" + domain, true},
        {"http://CAPITALCITY." + domain + "./", true},
        {"http://evil.example.org", false},
        {"http://" + domain + ".evil.example.org", false},
        {"http://x@capitalcity." + domain, false},
        {"res://zozi.dll", false},
        {"file:///home/capitalcity." + domain, false},
        {"ftp://capitalcity." + domain, false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CPluginScripts::IsGameOrigin(c.origin), c.game) << c.origin;
}

TEST_F(PluginScriptsTest, RunsEnabledPluginsInsideTheFolderInListOrder) {
    WriteFile(dir / "plugins/a.js", "function A(){}\n");
    WriteFile(dir / "plugins/b.js", "function B(){ return \"</script>\\n\"; }\n");
    WriteFile(dir / "plugins/off.js", "function Off(){}\n");
    WriteFile(dir / "elsewhere.js", "function Outside(){}\n");
    // A link inside the plug-in folder that resolves outside it; together with the absolute path
    // and the ../ entry, all three reach elsewhere.js.
    std::filesystem::create_symlink(dir.path() + "elsewhere.js", folder + "link.js");
    const std::vector<CPluginList::Entry> entries = {
        Entry(folder + "b.js"),           Entry(folder + "off.js", 0), Entry(dir.path() + "elsewhere.js"),
        Entry(folder + "../elsewhere.js"), Entry(folder + "link.js"),  Entry(folder + "missing.js"),
        Entry(folder + "a.js"),
    };
    const std::string script = CPluginScripts::FrameScript(entries, folder);
    const size_t b = script.find("function B()"), a = script.find("function A()");
    ASSERT_NE(b, std::string::npos);
    ASSERT_NE(a, std::string::npos);
    // The order follows the list, b.js before a.js, not the file names.
    EXPECT_LT(b, a);
    // "Outside" being absent covers the absolute, ../ and symlink entries at once; "Off" covers
    // the disabled entry.
    for (const char* absent : {"Off", "Outside"}) EXPECT_EQ(script.find(absent), std::string::npos) << absent;
    // Each plug-in is named as its own source and fails alone.
    EXPECT_NE(script.find("sourceURL=quovant-plugin:b.js"), std::string::npos);
    // b.js contains that tag text, so its absence shows the '<' was escaped as \x3c.
    EXPECT_EQ(script.find("</script>"), std::string::npos);  // the text stays one literal
    // File newlines are escaped inside the literals, so only two raw newlines remain with two
    // plug-ins run.
    EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 2);
    // With nothing runnable, the result is an empty string rather than an empty wrapper.
    EXPECT_EQ(CPluginScripts::FrameScript({Entry(folder + "off.js", 0)}, folder), "");
}

TEST_F(PluginScriptsTest, TooLargeAFileDoesNotRun) {
    // 1 << 20 is 1,048,576, so this file is one byte over the limit and RunnableFile returns an
    // empty string.
    WriteFile(dir / "plugins/big.js", std::string((1u << 20) + 1, ' '));
    EXPECT_EQ(CPluginScripts::RunnableFile(Entry(folder + "big.js"), folder), "");
}

TEST(PluginScriptsLiteral, EscapesWhatWouldEndTheLiteral) {
    // Quote, backslash, newline, carriage return and tab get their short escapes, and '<' becomes
    // \x3c.
    EXPECT_EQ(CPluginScripts::JsLiteral("a\"b\\c\nd\re\tf<g"), "\"a\\\"b\\\\c\\nd\\re\\tf\\x3cg\"");
    // Other control bytes become two-digit hex escapes.
    EXPECT_EQ(CPluginScripts::JsLiteral(std::string("x\x01y", 3)), "\"x\\x01y\"");
    EXPECT_EQ(CPluginScripts::JsLiteral("\xE2\x80\xA8\xE2\x80\xA9Привет"), "\"\\u2028\\u2029Привет\"");
}

TEST(PluginScriptsMessages, PluginSourcesAndLoadFailures) {
    EXPECT_TRUE(CPluginScripts::IsPluginMessage("Uncaught ReferenceError: x", "quovant-plugin:a.js"));
    // A load failure reported under the page address still counts, because the message text starts
    // with the plug-in source.
    EXPECT_TRUE(CPluginScripts::IsPluginMessage("quovant-plugin:a.js: SyntaxError", "http://capitalcity.x/"));
    EXPECT_FALSE(CPluginScripts::IsPluginMessage("Uncaught ReferenceError: x", "http://capitalcity.x/main.pl"));
}

TEST(PluginLog, KeepsTheNewestLinesWithSourceAndLine) {
    CPluginLog log;
    log.Add("12:00:01", "quovant-plugin:a.js", 3, "Uncaught TypeError: боль");
    log.Add("12:00:02", "quovant-plugin:b.js", 0, "SyntaxError");
    // With an empty source the line number is dropped too, so only the message follows the time.
    log.Add("12:00:03", "", 2, "quovant-plugin:c.js: SyntaxError");
    EXPECT_EQ(log.Text(), "12:00:01 quovant-plugin:a.js:3: Uncaught TypeError: боль\n"
                          "12:00:02 quovant-plugin:b.js: SyntaxError\n"
                          "12:00:03 quovant-plugin:c.js: SyntaxError\n");
    for (size_t i = 0; i < CPluginLog::kMaxLines; ++i) log.Add("t", "s", static_cast<int>(i) + 1, "m");
    ASSERT_EQ(log.Lines().size(), CPluginLog::kMaxLines);
    EXPECT_EQ(log.Lines().front(), "t s:1: m");
    EXPECT_EQ(log.Lines().back(), "t s:" + std::to_string(CPluginLog::kMaxLines) + ": m");
}

}  // namespace
}  // namespace qv
