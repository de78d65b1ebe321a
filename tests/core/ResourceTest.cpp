/*
 * Tests CResource lookups in a resource folder and the page-library address builder. It also
 * covers deployment host defaults and overrides, message box texts, start-up constants, and a full
 * CoreSession start and shutdown. The resource tests build a temporary folder with bitmaps/,
 * pictures/, html/ and pages/ subfolders or use the repository's shipped resources. A missing item
 * makes Bitmap throw ResourceError, Png and PagePath return false, and Html return an empty
 * string.
 */
#include <gtest/gtest.h>

#include "core/AppFolders.h"
#include "core/CResource.h"
#include "core/Cp1251.h"
#include "core/Utf8.h"
#include "core/Deployment.h"
#include "core/MessageBoxes.h"
#include "core/Startup.h"
#include "core/TMyRegistry.h"
#include "core/CoreTestUtil.h"

namespace qv {
namespace {

using test::TempDir;

TEST(Resource, LookupsInAFolder) {
    TempDir dir;
    // Bitmap(n) reads bitmaps/<n>.bmp, so 7 finds 7.bmp and 8 throws.
    test::WriteFile(dir / "bitmaps/7.bmp", "BMdata");
    test::WriteFile(dir / "pictures/tabbar.png", std::string("\x89PNG\r\n\x1a\n", 8) + "rest");
    test::WriteFile(dir / "pictures/fake.png", "not a png");
    test::WriteFile(dir / "pictures/empty.png", "");
    test::WriteFile(dir / "html/ENC_ITEM.HTM", "<b>\xC0</b>");
    test::WriteFile(dir / "pages/img/tower.jpg", "jpg");
    CResource r(dir.path());
    ASSERT_TRUE(r.IsOpen());
    EXPECT_EQ(r.Bitmap(7), "BMdata");
    EXPECT_THROW(r.Bitmap(8), ResourceError);
    EXPECT_TRUE(r.Png("tabbar.png"));
    // Png checks the file's leading signature, not only that it exists, so non-PNG or empty
    // content fails.
    EXPECT_FALSE(r.Png("fake.png"));
    EXPECT_FALSE(r.Png("empty.png"));
    EXPECT_FALSE(r.Png("none.png"));
    EXPECT_EQ(r.Html("ENC_ITEM.HTM"), "<b>\xC0</b>");
    EXPECT_EQ(r.Html("enc_item.htm"), "<b>\xC0</b>");  // letter case does not matter
    EXPECT_EQ(r.Html("missing.htm"), "");
    EXPECT_TRUE(r.PagePath("img/tower.jpg"));
    EXPECT_TRUE(r.PagePath("IMG/Tower.JPG"));
    // PagePath stays inside pages/: it refuses parent steps, absolute paths, backslash separators
    // and folders, and ignores letter case like Html.
    EXPECT_FALSE(r.PagePath("../html/ENC_ITEM.HTM"));
    EXPECT_FALSE(r.PagePath("/etc/passwd"));
    EXPECT_FALSE(r.PagePath("img\\tower.jpg"));
    EXPECT_FALSE(r.PagePath("img"));  // a folder is not a page
}

// The program's own fragments reach Windows-1251 pages: a UTF-8 file must arrive as
// Windows-1251, never as its UTF-8 bytes read one by one.
TEST(Resource, HtmlFragmentsArriveAsWindows1251) {
    TempDir dir;
    test::WriteFile(dir / "html/utf8.htm", "<b>\xD0\x9D\xD0\xB5\xD1\x82</b>");  // "Нет" in UTF-8
    test::WriteFile(dir / "html/cp1251.htm", "<b>\xCD\xE5\xF2</b>");           // "Нет" in Windows-1251
    test::WriteFile(dir / "html/ascii.htm", "<b>x</b>");
    CResource r(dir.path());
    EXPECT_EQ(r.Html("utf8.htm"), "<b>\xCD\xE5\xF2</b>");
    EXPECT_EQ(r.Html("cp1251.htm"), "<b>\xCD\xE5\xF2</b>");
    // ASCII text is valid in both encodings and comes back unchanged.
    EXPECT_EQ(r.Html("ascii.htm"), "<b>x</b>");

    CResource shipped(test::RepoResources());
    for (const char* name : {"main_frame.htm", "commoninf.htm", "ENC_ITEM.HTM"}) {
        const std::string text = shipped.Html(name);
        // A shipped fragment fails if it is valid UTF-8 and contains 0xD0, a lead byte of many
        // Cyrillic letters in UTF-8.
        EXPECT_FALSE(IsValidUtf8(text) && text.find('\xD0') != std::string::npos) << name << " still UTF-8";
    }
    // The check looks for the Windows-1251 bytes of the phrase, which proves the shipped page was
    // converted.
    EXPECT_NE(shipped.Html("main_frame.htm").find(Cp1251::FromUtf8("Нет действующих эффектов.")), std::string::npos);
}

TEST(Resource, MissingFolderFailsEveryLookup) {
    CResource r("/no/such/folder");
    EXPECT_FALSE(r.IsOpen());
    EXPECT_THROW(r.Bitmap(110), ResourceError);
    EXPECT_FALSE(r.Png("tabbar.png"));
    EXPECT_EQ(r.Html("main_frame.htm"), "");
}

TEST(Resource, ShippedResourcesResolve) {
    CResource r(test::RepoResources());
    EXPECT_TRUE(r.Png("tabbar.png"));
    EXPECT_TRUE(r.Png("spinner.png"));
    EXPECT_FALSE(r.Html("main_frame.htm").empty());
    EXPECT_FALSE(r.Html("commoninf.htm").empty());
    EXPECT_FALSE(r.Html("ENC_ITEM.HTM").empty());
    for (const char* p : {"chat.htm", "encitem.htm", "tab.htm", "fl.htm", "c1.htm", "c6.htm", "tricks.htm",
                          "games.htm", "img/tower.jpg", "dungeon.htm", "dungeonrec.htm", "zat1.htm", "zat4.htm",
                          "rbnewb.htm", "rbnewa.htm", "smiles.htm", "personages.htm"})
        EXPECT_TRUE(r.PagePath(p)) << p;
    // "BM" is the bitmap file signature.
    EXPECT_EQ(r.Bitmap(110).substr(0, 2), "BM");
}

TEST(Resource, PageLibraryAddresses) {
    EXPECT_EQ(PageLibraryUrl("chat.htm"), "res://zozi.dll/chat.htm");
    EXPECT_EQ(PageLibraryUrl("encitem.htm", "all"), "res://zozi.dll/encitem.htm?all");
    // The third argument switches the separator from '?' to '#'.
    EXPECT_EQ(PageLibraryUrl("encitem.htm", "all", 6), "res://zozi.dll/encitem.htm#all");
}

TEST(Deployment, DefaultsAndOverrides) {
    Deployment d;
    EXPECT_EQ(d.domainWord, "arenagame");
    EXPECT_EQ(d.Domain1(), "arenagame.com");
    EXPECT_EQ(d.Domain2(), "arenagame.ru");
    EXPECT_EQ(d.CityHost("sun"), "suncity.arenagame.com");
    EXPECT_EQ(d.orderDomain, "orvane-order.org");
    EXPECT_EQ(d.counterHost, "");
    // IsGameHost ignores case and accepts either domain, but rejects a host that only starts with
    // a game domain.
    EXPECT_TRUE(d.IsGameHost("CapitalCity.ArenaGame.com"));
    EXPECT_TRUE(d.IsGameHost("arenagame.ru"));
    EXPECT_FALSE(d.IsGameHost("arenagame.com.evil.example"));
    pugi::xml_document doc;
    pugi::xml_node h = doc.append_child("hosts");
    h.append_attribute("forum").set_value("forum.other.example");
    // An empty attribute keeps the default rather than clearing it, as imageHost shows below.
    h.append_attribute("image").set_value("");
    // The exchangers of "Финансы": none by default; only a web address is taken.
    for (int n = 0; n < 5; ++n) EXPECT_EQ(d.Exchange(n), "") << n;
    h.append_attribute("exchange1").set_value("https://exchange.example.net/");
    // A javascript: address is refused and reads back empty; only http and https addresses are
    // kept.
    h.append_attribute("exchange2").set_value("javascript:alert(1)");
    h.append_attribute("exchange3").set_value("http://rates.example.org/buy");
    d.LoadFrom(h);
    EXPECT_EQ(d.forumHost, "forum.other.example");
    EXPECT_EQ(d.imageHost, "img.arenagame.com");
    EXPECT_EQ(d.Exchange(0), "");
    EXPECT_EQ(d.Exchange(1), "https://exchange.example.net/");
    EXPECT_EQ(d.Exchange(2), "");
    EXPECT_EQ(d.Exchange(3), "http://rates.example.org/buy");
    EXPECT_EQ(d.Exchange(5), "");
    // Indices outside the loaded slots, such as 5 and -1, give an empty string.
    EXPECT_EQ(d.Exchange(-1), "");
    pugi::xml_document out;
    d.SaveTo(out.append_child("hosts"));
    Deployment e;
    e.LoadFrom(out.child("hosts"));
    // SaveTo followed by LoadFrom reproduces every value.
    EXPECT_EQ(e.Values(), d.Values());
}

TEST(MessageBoxes, Texts) {
    MessageBoxText e = ErrorBoxText("Bad thing", "home.quovant.example");
    EXPECT_EQ(e.caption, "Quovant III");
    EXPECT_EQ(e.text, "Системная ошибка!!!\r\nBad thing\r\nСообщите об ошибке на форуме http://home.quovant.example");
    EXPECT_EQ(e.icon, MessageBoxText::Icon::Error);
    MessageBoxText w = WarningBoxText("Careful");
    EXPECT_EQ(w.text, "ВНИМАНИЕ!!!\r\nCareful");
    EXPECT_EQ(w.icon, MessageBoxText::Icon::Information);
    // The capture records boxes shown while it lives, in call order.
    MessageBoxCapture c;
    ShowWarning("x");
    ShowError("y");
    ASSERT_EQ(c.Boxes().size(), 2u);
    // 20 is the length of "home.quovant.example", so the error shown without a host ends with that
    // default forum host.
    EXPECT_EQ(c.Boxes()[1].text.substr(c.Boxes()[1].text.size() - 20), "home.quovant.example");
}

TEST(Startup, TextsAndWindowOrder) {
    EXPECT_STREQ(kWindowCreationOrder.front(), "TMainFrm");
    // Besides the first and last, position 12 of the creation order is pinned.
    EXPECT_STREQ(kWindowCreationOrder[12], "TChatView");
    EXPECT_STREQ(kWindowCreationOrder.back(), "TLogAnalyzerFrm");
    EXPECT_STREQ(kSplashLoading, "Loading necessary data ...\r\nPlease wait.");
    EXPECT_STREQ(kSplashComplete, "Initialization complete... waiting for start!");
}

TEST(Startup, CoreSessionStartsAndShutsDown) {
    TempDir dir;
    MessageBoxCapture boxes;
    {
        CoreSession::Options o;
        o.programFolder = dir / "home";
        std::filesystem::create_directory(o.programFolder);
        o.resourceFolder = test::RepoResources();
        // The Developer=1 argument turns on the developer setting, checked below.
        o.args = {"quovant", "Developer=1"};
        o.publish = false;
        CoreSession s(o);
        EXPECT_TRUE(s.Settings().developer);
        EXPECT_EQ(s.Texts().Text(20), "Имя персонажа:");
        EXPECT_GE(s.Data().CityCount(), 8);
        s.Settings().windowWidth = 777;
        // Shutdown writes settings into inf/users.xml under the program folder and ensures each of
        // kProgramFolders exists there.
        EXPECT_TRUE(s.Shutdown());
    }
    // Start and shutdown showed no message box.
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_NE(test::ReadFile(dir / "home/inf/users.xml").find("windowWidth=\"777\""), std::string::npos);
    for (const char* f : kProgramFolders) EXPECT_TRUE(test::FileExists(dir / "home/" + f));
}

}  // namespace
}  // namespace qv
