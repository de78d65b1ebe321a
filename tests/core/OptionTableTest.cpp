// The options table: defaults, the stored round trip of every row, the nearest shown value,
// and change notices per option.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <set>

#include "core/COptionTable.h"
#include "core/CXMLWraper.h"
#include "core/TMyRegistry.h"
#include "core/CoreTestUtil.h"

namespace qv {
namespace {

using test::TempDir;

// A value of the row's kind other than its default (a valid one for keys and folders).
std::string OtherValue(const COptionRow& row, const std::string& folder) {
    // Returns a value that differs from the default and that Take accepts, so the round trip can
    // see each row change.
    switch (row.kind) {
        // Gives 0 when the default is 1 and 1 otherwise; atoi yields 0 for a default that is not a
        // number.
        case OptionKind::Int: return std::to_string(std::atoi(row.defaultText) == 1 ? 0 : 1);
        case OptionKind::Flag: return std::string(row.defaultText) == "True" ? "False" : "True";
        case OptionKind::Text:
            // Text rows that carry an accepts check need a value that passes that check.
            if (row.accepts) return std::string(64, 'a');  // a valid key of either form
            return "другое значение";
        // A folder value has to exist, so the caller creates it before use.
        case OptionKind::Folder: return folder;
        case OptionKind::YesNo: return "no";
        case OptionKind::Zoom: return "150000";
        // Fixed rows cannot change, and the loop that uses this skips them.
        case OptionKind::Fixed: return row.defaultText;
    }
    // Reached only with a kind outside those listed in the switch.
    return {};
}

TEST(OptionTable, NamesAreUniqueAndDefaultsReadAsTheirKind) {
    TempDir dir;
    // The settings point at an empty temporary folder, so every option starts at its default.
    TMyRegistry s(dir.path(), false);
    std::set<std::string> names;
    for (const COptionRow& row : COptionTable::Rows()) {
        // insert's second member is false for a name seen before.
        EXPECT_TRUE(names.insert(row.Name()).second) << row.Name();
        // Find must map each name back to that same row object in the table.
        EXPECT_EQ(COptionTable::Find(row.Name()), &row);
        if (row.defaultText) {
            // Rows without defaultText are skipped, since they have no constant text to compare
            // with.
            EXPECT_EQ(COptionTable::Text(s, row), row.defaultText) << row.Name();
        }
    }
    EXPECT_EQ(COptionTable::Find("main/none"), nullptr);
    // cacheDir is derived from the folder the settings were given.
    EXPECT_EQ(s.cacheDir, dir.path() + "cache");  // the one default the program computes
}

TEST(OptionTable, EveryRowSurvivesSaveAndLoad) {
    TempDir dir;
    const std::string folder = dir / "pictures";
    ::mkdir(folder.c_str(), 0700);
    TMyRegistry changed(dir.path(), false);
    for (const COptionRow& row : COptionTable::Rows()) {
        if (row.kind == OptionKind::Fixed) continue;
        // Take returns false when it refuses a text; every row that is not fixed must accept its
        // OtherValue.
        ASSERT_TRUE(COptionTable::Take(changed, row, OtherValue(row, folder))) << row.Name();
        // A row with no default text is compared with "", because a null pointer cannot build a
        // string.
        EXPECT_NE(COptionTable::Text(changed, row), row.defaultText ? row.defaultText : "") << row.Name();
    }
    CXMLWraper doc;
    // Reset gives an empty document to save into.
    doc.Reset();
    changed.Save(doc);
    TMyRegistry loaded(dir.path(), false);
    loaded.Load(doc);
    for (const COptionRow& row : COptionTable::Rows()) {
        if (row.place == OptionPlace::Data) continue;  // the data module reads users/Encoded
        EXPECT_EQ(COptionTable::Text(loaded, row), COptionTable::Text(changed, row)) << row.Name();
    }
    // What load and save leave in the document is what they read: a second save changes nothing.
    const std::string first = doc.RenderBytes();
    // Saving the loaded settings into the same document must give byte-identical output.
    loaded.Save(doc);
    EXPECT_EQ(doc.RenderBytes(), first);
}

TEST(OptionTable, TextsThatDoNotReadAreRefused) {
    TempDir dir;
    TMyRegistry s(dir.path(), false);
    struct Case { const char* name; const char* text; };
    // Each text is one that its row's kind or check refuses.
    for (const Case& c : {Case{"main/windowWidth", "abc"}, Case{"main/windowWidth", ""},
                          Case{"Chat/TabClearConfirm", "maybe"}, Case{"keys/password", "has blank"},
                          Case{"update/key", "00"}, Case{"engine/DisplayInlineImages", "True"},
                          Case{"engine/ZoomFactor", "x"}}) {
        const COptionRow& row = *COptionTable::Find(c.name);
        const std::string before = COptionTable::Text(s, row);
        EXPECT_FALSE(COptionTable::Take(s, row, c.text)) << c.name << " " << c.text;
        // A refused text leaves the stored value as it was.
        EXPECT_EQ(COptionTable::Text(s, row), before) << c.name;
    }
}

TEST(OptionTable, StoredValuesOutsideTheChoicesShowTheNearest) {
    struct Case { const char* name; int stored; int shown; };
    // Nearest maps a stored number to the closest allowed one: Chat/speed 2 shows as 1 and -3 as
    // 0, zw/alpha 10 rises to 50, and main/windowX keeps -40 unchanged.
    for (const Case& c : {Case{"Chat/speed", 2, 1}, Case{"Chat/speed", 0, 0}, Case{"Chat/speed", -3, 0},
                          Case{"Chat/sound", 7, 2}, Case{"main/programicon", -1, 0}, Case{"main/programicon", 9, 5},
                          Case{"zw/alpha", 10, 50}, Case{"zw/alpha", 75, 75}, Case{"zw/max", 0, 1},
                          Case{"main/windowX", -40, -40}})
        EXPECT_EQ(COptionTable::Nearest(*COptionTable::Find(c.name), c.stored), c.shown) << c.name << " " << c.stored;
}

TEST(OptionTable, DifferencesNameTheChangedOptionsOnly) {
    TempDir dir;
    TMyRegistry a(dir.path(), false);
    TMyRegistry b(dir.path(), false);
    // Two settings objects over the same folder start with no differences.
    EXPECT_TRUE(COptionTable::Differences(a, b).empty());
    b.zoom = 125;
    b.proxyHost = "proxy.local";
    b.encodePasswords = true;
    // Each changed field appears once under its option name, including users/Encoded, which
    // belongs to the data module.
    EXPECT_EQ(COptionTable::Differences(a, b),
              (std::vector<std::string>{"Proxy/host", "engine/ZoomFactor", "users/Encoded"}));
}

TEST(OptionNotices, SettingAValueTellsThatOptionsSubscribersOnly) {
    TempDir dir;
    TMyRegistry s(dir.path(), false);
    std::vector<std::string> zoomHeard, chatHeard;
    // Subscribe returns a handle, and its callback runs with the option name, only for the names
    // listed.
    auto zoom = s.Notices().Subscribe({"engine/ZoomFactor"}, [&](const std::string& n) { zoomHeard.push_back(n); });
    auto chat = s.Notices().Subscribe({"Chat/speed", "Chat/newOnPrivate"},
                                      [&](const std::string& n) { chatHeard.push_back(n); });
    // SetNumber changes the field and tells that option's subscribers.
    EXPECT_TRUE(s.SetNumber("engine/ZoomFactor", 150));
    EXPECT_EQ(s.zoom, 150);
    EXPECT_TRUE(s.SetNumber("engine/ZoomFactor", 150));  // the same value: no notice
    EXPECT_TRUE(s.Set("Chat/newOnPrivate", "1"));
    EXPECT_FALSE(s.Set("Chat/speed", "fast"));  // refused: nothing changes, nobody hears
    // An unknown option name is refused.
    EXPECT_FALSE(s.Set("main/none", "1"));
    EXPECT_EQ(zoomHeard, std::vector<std::string>{"engine/ZoomFactor"});
    EXPECT_EQ(chatHeard, std::vector<std::string>{"Chat/newOnPrivate"});

    chat.Reset();  // a subscriber gone hears nothing more
    EXPECT_TRUE(s.Set("Chat/newOnPrivate", "0"));
    EXPECT_EQ(chatHeard.size(), 1u);
    // Once its only subscriber has left, the option reports none.
    EXPECT_FALSE(s.Notices().HasSubscribers("Chat/newOnPrivate"));
    {
        // This subscription ends when the handle is destroyed at the closing brace.
        auto scoped = s.Notices().Subscribe({"main/progName"}, [](const std::string&) {});
        EXPECT_TRUE(s.Notices().HasSubscribers("main/progName"));
    }
    EXPECT_FALSE(s.Notices().HasSubscribers("main/progName"));

    // A subscription outliving its notices ends quietly.
    auto gone = std::make_unique<COptionNotices>();
    COptionNotices::Subscription orphan = gone->Subscribe({"x/y"}, [](const std::string&) {});
    // The notices are destroyed first, so the later Reset has nothing left to remove itself from.
    gone.reset();
    orphan.Reset();
}

TEST(OptionNotices, ASubscriberMayLeaveWhileHearing) {
    COptionNotices notices;
    int first = 0, second = 0;
    // Declared before a, so that a's callback can capture it by reference.
    COptionNotices::Subscription b;
    auto a = notices.Subscribe({"x/y"}, [&](const std::string&) {
        ++first;
        // a's callback ends b's subscription during the same Notify.
        b.Reset();
    });
    b = notices.Subscribe({"x/y"}, [&](const std::string&) { ++second; });
    // a was subscribed first and runs first, so b is gone before its turn.
    notices.Notify("x/y");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);  // left before its turn
}

}  // namespace
}  // namespace qv
