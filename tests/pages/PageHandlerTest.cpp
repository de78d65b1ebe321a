/*
 * Exercises the page handler end to end. HandlePage rewrites a received page for a page kind using
 * the published PageSnapshot and answers with a NUL-terminated block. IsHostBlocked checks host
 * names against the snapshot's list. BuildPageSnapshot and PublishPageSnapshotFromProgram build
 * that snapshot from settings and XML documents. Tests publish a snapshot through SnapshotScope
 * first because the rewriters read it, and inventory or alignment effects found during a rewrite
 * are applied afterwards through a poster and ApplyPageEffects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/CResource.h"
#include "core/CXMLWraper.h"
#include "core/Deployment.h"
#include "core/ManualEventLoop.h"
#include "core/MessageBoxes.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "pages/PageEffectsApply.h"
#include "pages/PageHandler.h"
#include "pages/PageRewriters.h"
#include "pages/QuickMenuNotifier.h"
#include "RewriteTestSupport.h"

namespace qv {
namespace {

using test::C;
using test::TestSnapshot;

// Publishes a snapshot for one test and restores the defaults afterwards.
class SnapshotScope {
public:
    explicit SnapshotScope(PageSnapshot s) { PublishPageSnapshot(std::make_shared<PageSnapshot>(std::move(s))); }
    // Publishes a fresh snapshot, passed through FinishPageSnapshot, so the next test does not see
    // this test's data.
    ~SnapshotScope() {
        auto s = std::make_shared<PageSnapshot>();
        FinishPageSnapshot(*s);
        PublishPageSnapshot(s);
    }
};

// Result of one HandlePage call: text and size of the answer, and whether the byte past the text
// is a NUL.
struct Answer {
    std::string text;
    int32_t size = -7;
    bool nulAfter = false;
};

// Passes the page with its length in size. HandlePage may set result to its own buffer and size to
// the answer's length. Only a positive size with a buffer is read and freed; otherwise text stays
// empty.
Answer CallHandler(int kind, const std::string& page) {
    char* result = nullptr;
    int32_t size = static_cast<int32_t>(page.size());
    HandlePage(kind, page.c_str(), &result, &size);
    Answer a;
    a.size = size;
    if (size > 0 && result) {
        a.text.assign(result, static_cast<size_t>(size));
        // Reading result[size] relies on the answer block holding one extra byte for the
        // terminator.
        a.nulAfter = result[size] == '\0';
        std::free(result);  // the library's allocator
    }
    return a;
}

TEST(PageHandler, AnswersEveryPageWithANulTerminatedBlock) {
    SnapshotScope scope(TestSnapshot());
    // Kind 22 inserts the menu script right after the OpenMenu marker and its newline, so the
    // answer is longer than the page and size must follow it.
    const Answer changed = CallHandler(22, "function OpenMenu( eEvent ) {\nx");
    EXPECT_EQ(changed.text, "function OpenMenu( eEvent ) {\nvar myEvent = eEvent || this.Self.Class.oWindow.event;"
                            "external.ShowMenuEx(myEvent,0); return true;x");
    EXPECT_EQ(changed.size, static_cast<int32_t>(changed.text.size()));
    EXPECT_TRUE(changed.nulAfter);
    // Unchanged pages are answered too.
    const Answer same = CallHandler(17, "plain page");
    EXPECT_EQ(same.text, "plain page");
    EXPECT_TRUE(same.nulAfter);
    // A page that the clean-ups empty keeps the library's text (no block is taken).
    EXPECT_EQ(CallHandler(23, "<!--Rating xx/COUNTER-->").size, 0);
}

// The online-block parser is replaced by one that throws. HandlePage must then answer exactly the
// received text, rating block included.
TEST(PageHandler, RewriterFailureAnswersTheReceivedText) {
    SnapshotScope scope(TestSnapshot());
    SetOnlineBlockParser([](const std::string&) -> std::string { throw std::runtime_error("broken list"); });
    const std::string page =
        "<!--Rating a /COUNTER-->top.frames['activeusers'].wu(01,'a');top.frames['activeusers'].aua();";
    const Answer a = CallHandler(4, page);
    // Cleared before the last check, so HandlePageText runs without the throwing parser and its
    // clean-ups remove the rating block.
    SetOnlineBlockParser(nullptr);
    EXPECT_EQ(a.text, page);
    EXPECT_EQ(HandlePageText(4, page).find("<!--Rating"), std::string::npos);
}

// Entries and hosts are both normalised before matching: case, scheme, user info, port, path,
// query, fragment, trailing dots and IPv6 brackets are ignored. An entry padded with spaces
// matches nothing. The empty entry matches nothing either, and subdomains or longer names are not
// blocked.
TEST(PageHandler, BlockedHostsMatchNormalisedNamesAndOnlyNonEmptyEntries) {
    PageSnapshot s = TestSnapshot();
    s.blockedHosts = {"ads.example", " spaces.example ", "", "Case.Example", "trailing.example.:8080", "::1"};
    SnapshotScope scope(s);
    struct Case {
        std::u16string host;
        unsigned char blocked;
    };
    // Every spelling of a listed host is refused; neighbours of it are not.
    const Case cases[] = {
        {u"ads.example", 1},
        {u"ads.example:80", 1},
        {u"ADS.EXAMPLE", 1},
        {u"ads.example.", 1},
        {u"ads.example..", 1},
        {u"HTTP://ads.example/", 1},
        {u"http://ads.example?x", 1},
        {u"http://ads.example#x", 1},
        {u"http://user@Ads.Example.:8080/p", 1},
        {u"case.example", 1},
        {u"trailing.example", 1},
        {u"[::1]", 1},
        {u"http://[::1]:8080/", 1},
        {u"[::2]", 0},
        {u"spaces.example", 0},
        {u"", 0},
        {u"ads.example.org", 0},
        {u"x.ads.example", 0},
        {u"ads-example", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsHostBlocked(c.host.c_str()), c.blocked) << std::string(c.host.begin(), c.host.end());
    // A null host pointer answers 0.
    EXPECT_EQ(IsHostBlocked(nullptr), 0);
}

// BuildPageSnapshot creates settings/BlockedHosts in the users document when it is missing. It
// copies the settings and hosts, and reads smiles and cities from the common document.
TEST(PageHandler, SnapshotReadsSettingsDocumentsAndCreatesTheBlockedList) {
    CXMLWraper users, common;
    ASSERT_TRUE(users.LoadFromBytes("<?xml version=\"1.0\"?><base><settings/></base>"));
    ASSERT_TRUE(common.LoadFromBytes(
        "<?xml version=\"1.0\"?><base><smiles><s img=\"a\" width=\"1\" height=\"2\"/><s img=\"b\" width=\"3\" "
        "height=\"4\"/><s img=\"c\" width=\"5\"/></smiles><cities><c caption=\"Солнечный\" subHost=\"s.example\"/>"
        "</cities></base>"));
    TMyRegistry settings(std::string(QV_BINARY_DIR) + "/pages-snapshot-home", false);
    settings.reminder = 1;
    Deployment hosts;
    hosts.imageHost = "pics.example";
    CResource noResources;
    auto s = BuildPageSnapshot(settings, "sun", users.root, common.root, true, noResources, hosts);
    EXPECT_TRUE(users.root.child("settings").child("BlockedHosts"));
    EXPECT_TRUE(s->blockedHosts.empty());
    EXPECT_EQ(s->imageHostBase, "http://pics.example");
    EXPECT_EQ(s->cityName, "sun");
    EXPECT_EQ(s->reminder, 1);
    EXPECT_TRUE(s->hasCurrentUser);
    // Three smile children give two entries; the third one has no height.
    ASSERT_EQ(s->smiles.size(), 2u);
    // The last child is incomplete, so the last entry keeps its comma.
    EXPECT_EQ(s->smilesScript, "if(arrSmiles){arrSmiles = {'a':{w:1,h:2},'b':{w:3,h:4},};}");
    ASSERT_EQ(s->cities.size(), 1u);
    EXPECT_EQ(s->cities[0].caption, C("Солнечный"));
    EXPECT_NE(s->cityLogButtons.find("LogCity('s.example')"), std::string::npos);

    // An h child added to the created list is read into blockedHosts on the next build.
    users.root.child("settings").child("BlockedHosts").append_child("h").text().set("bad.example");
    s = BuildPageSnapshot(settings, "sun", users.root, common.root, true, noResources, hosts);
    EXPECT_EQ(s->blockedHosts, std::vector<std::string>{"bad.example"});
    // Called directly with one entry and true, SmileyTableScript writes no trailing comma, unlike
    // the build above.
    EXPECT_EQ(SmileyTableScript({{"x", 1, 1}}, true), "if(arrSmiles){arrSmiles = {'x':{w:1,h:1}};}");
}

// Notifier that only records the requested menu rebuilds in call order, so tests can compare the
// sequence.
class RecordingMenus : public QuickMenuNotifier {
public:
    void RebuildComplectMenu() override { calls.push_back("complects"); }
    void RebuildPriemMenu() override { calls.push_back("priems"); }
    void RebuildSectionMenu(int type) override { calls.push_back("section" + std::to_string(type)); }
    std::vector<std::string> calls;
};

// The information pages answer on every city host: one of the first eight of the list is taken
// at random, the capital's host when there is no list.
TEST(PageSnapshot, RandomCityHostPicksAmongTheFirstEightCities) {
    // With no cities the capital's host is returned.
    PageSnapshot s;
    s.capitalCityHost = "capital.example";
    EXPECT_EQ(RandomCityHost(s), "capital.example");
    // For 1, 3 and 10 cities, 400 draws must hit exactly the first min(count, 8) hosts; e.g. 10
    // cities give h0 to h7 and never h8 or h9.
    for (int count : {1, 3, 10}) {
        s.cities.clear();
        for (int i = 0; i < count; ++i) s.cities.push_back({"c", "h" + std::to_string(i) + ".example"});
        std::set<std::string> expected, seen;
        for (int i = 0; i < std::min(count, 8); ++i) expected.insert("h" + std::to_string(i) + ".example");
        for (int k = 0; k < 400; ++k) seen.insert(RandomCityHost(s));
        EXPECT_EQ(seen, expected) << count << " cities";
    }
}

// A snapshot published for another reason (settings, login) keeps the city the game named last.
TEST(PageSnapshot, TheProgramsSnapshotKeepsTheCityUntilTheGameNamesAnother) {
    TMyRegistry settings(std::string(QV_BINARY_DIR) + "/pages-program-snapshot", true);
    MessageBoxCapture boxes;  // no resource folder: the data module reports its missing pictures
    const CResource noFolder;  // the data module keeps a reference to it
    TQV data(settings, noFolder);
    data.DisableSaving();
    SnapshotScope scope(PageSnapshot{});
    // A call that names a city sets cityName. A call without one keeps the last name but still
    // takes the other settings, such as reminder.
    PublishPageSnapshotFromProgram(settings, data, "sun");
    EXPECT_EQ(CurrentPageSnapshot()->cityName, "sun");
    settings.reminder = 1;
    PublishPageSnapshotFromProgram(settings, data);
    EXPECT_EQ(CurrentPageSnapshot()->cityName, "sun");
    EXPECT_EQ(CurrentPageSnapshot()->reminder, 1);
    PublishPageSnapshotFromProgram(settings, data, "moon");
    EXPECT_EQ(CurrentPageSnapshot()->cityName, "moon");
}

// Inventory found on a kind-8 page goes to the poster instead of being applied at once.
// ApplyPageEffects with a user node then replaces magic, complects and priems and asks for the
// matching menu rebuilds.
TEST(PageHandler, InventoryEffectsReachTheUserOnTheMainThread) {
    PageSnapshot s = TestSnapshot();
    SnapshotScope scope(s);
    ManualEventLoop loop;
    RecordingMenus menus;
    // Both hooks point at locals, so they are cleared again before the test ends.
    SetPageEffectsPoster(&loop);
    SetQuickMenuNotifier(&menus);

    pugi::xml_document doc;
    pugi::xml_node user = doc.append_child("user");
    pugi::xml_node old = user.append_child("magic");
    old.append_child("item").append_attribute("name").set_value("old");
    user.append_child("elixirs").append_child("item");

    PageEffects effects;
    std::string page = test::ReadFixturePage("kind08-main-inventory.html");
    RewritePage(page, 8, s, &effects);
    ASSERT_TRUE(effects.inventory.has_value());
    // Delivered through the poster: nothing happens before the main thread runs it.
    DeliverPageEffects(effects);
    EXPECT_TRUE(menus.calls.empty());
    EXPECT_EQ(loop.RunPending(), 1);
    EXPECT_TRUE(menus.calls.empty());  // no data module, so no current user: nothing applied
    // Drops any inventory left waiting for a character, so only the direct apply below acts on the
    // user.
    ClearPendingInventory();
    ApplyPageEffects(effects, user, &menus);
    SetPageEffectsPoster(nullptr);
    SetQuickMenuNotifier(nullptr);

    EXPECT_EQ(menus.calls, (std::vector<std::string>{"complects", "priems", "section2"}));
    const pugi::xml_node magic = user.child("magic");
    std::vector<std::string> names;
    for (pugi::xml_node i : magic.children("item")) names.push_back(i.attribute("name").value());
    EXPECT_EQ(names, (std::vector<std::string>{"Свиток Огня", "Эликсир Силы", "Камень Пути"}));
    EXPECT_STREQ(user.child("complects").first_child().attribute("caption").value(), "Боевой комплект");
    EXPECT_STREQ(user.child("priems").first_child().attribute("id").value(), "22001");
    // Lists of other sections stay as they were.
    EXPECT_TRUE(user.child("elixirs").child("item"));
    EXPECT_FALSE(user.child("stuff"));
}

// The game's first page after the login (with the sets and the backpack) is rewritten before
// the client knows who entered: its lists wait for the character instead of being dropped.
TEST(PageHandler, InventoryShownBeforeTheCharacterEntersReachesIt) {
    // With a null user node the inventory waits and no menus are rebuilt. ApplyPendingInventory
    // then gives it to the next user node, replacing only the lists the page showed, and returns
    // false once nothing is waiting.
    PageSnapshot s = TestSnapshot();
    SnapshotScope scope(s);
    ClearPendingInventory();
    PageEffects effects;
    std::string page = test::ReadFixturePage("kind08-main-inventory.html");
    RewritePage(page, 8, s, &effects);
    ASSERT_TRUE(effects.inventory.has_value());
    RecordingMenus menus;
    ApplyPageEffects(effects, pugi::xml_node(), &menus);
    EXPECT_TRUE(menus.calls.empty());

    pugi::xml_document doc;
    pugi::xml_node user = doc.append_child("user");
    user.append_child("elixirs").append_child("item").append_attribute("name").set_value("saved");
    pugi::xml_node oldSets = user.append_child("complects");
    oldSets.append_child("item").append_attribute("caption").set_value("old");
    EXPECT_TRUE(ApplyPendingInventory(user));
    EXPECT_STREQ(user.child("complects").first_child().attribute("caption").value(), "Боевой комплект");
    EXPECT_FALSE(user.child("complects").find_child_by_attribute("item", "caption", "old"));  // replaced
    EXPECT_STREQ(user.child("priems").first_child().attribute("id").value(), "22001");
    EXPECT_STREQ(user.child("magic").first_child().attribute("name").value(), "Свиток Огня");
    // A list no page showed keeps the character's saved one.
    EXPECT_STREQ(user.child("elixirs").first_child().attribute("name").value(), "saved");
    // Applied once: the next character does not get them.
    pugi::xml_node other = doc.append_child("user");
    EXPECT_FALSE(ApplyPendingInventory(other));
    EXPECT_FALSE(other.child("complects"));
}

// An align value of 1.5 sets the light and general moderator flags; 7 clears them, and the stored
// alignment takes the new value.
TEST(PageHandler, AlignmentEffectSetsTheModeratorFlags) {
    PageEffects e;
    e.alignValue = 1.5;
    ApplyPageEffects(e, pugi::xml_node(), nullptr);
    EXPECT_TRUE(CurrentAlignment().flags.lightModerator);
    EXPECT_TRUE(CurrentAlignment().flags.moderator);
    e.alignValue = 7;
    ApplyPageEffects(e, pugi::xml_node(), nullptr);
    EXPECT_FALSE(CurrentAlignment().flags.moderator);
    EXPECT_DOUBLE_EQ(CurrentAlignment().alignValue, 7);
}

// Four workers call HandlePage for kind 16 and IsHostBlocked while the main thread publishes 200
// snapshots. Every answer must still contain the info script, and every host check must return 0
// or 1.
TEST(PageHandler, PagesRewriteWhileTheMainThreadPublishes) {
    const std::string page = test::ReadFixturePage("kind16-inf.html");
    ASSERT_FALSE(page.empty());
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            while (!stop.load()) {
                const Answer a = CallHandler(16, page);
                if (a.text.find("QVInfScript") == std::string::npos) ++bad;
                if (IsHostBlocked(u"x.example") > 1) ++bad;
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        PageSnapshot s = TestSnapshot();
        s.cityName = (i % 2) ? "sun" : "moon";
        s.blockedHosts = {"x.example"};
        PublishPageSnapshot(std::make_shared<PageSnapshot>(std::move(s)));
    }
    stop = true;
    for (auto& w : workers) w.join();
    EXPECT_EQ(bad.load(), 0);
    // After the last publish the listed host is blocked.
    EXPECT_EQ(IsHostBlocked(u"x.example"), 1);
    // Runs after the workers are joined and restores the test snapshot when the test ends.
    SnapshotScope reset(TestSnapshot());
}

}  // namespace
}  // namespace qv
