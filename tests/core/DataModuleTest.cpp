/*
 * Tests TQV, which opens the five data files under inf/ of a data folder. It works with
 * TMyRegistry settings and a CResource folder of images. Encode writes two hex digits of length,
 * then two per byte, each byte shifted by an offset taken from the key; Decode reverses this and
 * refuses malformed text without touching its output. Most module tests build a TQV in a temporary
 * folder and inspect what it loaded. They then let it go out of scope and reopen the files with
 * CXMLWraper to see what was written. A last test checks the personal menu table.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/CResource.h"
#include "core/Cp1251.h"
#include "core/Deployment.h"
#include "core/MessageBoxes.h"
#include "core/TMyRegistry.h"
#include "core/TQV.h"
#include "core/CoreTestUtil.h"

namespace qv {
namespace {

using test::TempDir;

// These are the five files a TQV opens and, when they are missing, creates relative to the data
// folder.
const char* kFiles[] = {"inf/common.xml", "inf/users.xml", "inf/navigation.xml", "inf/dungeon.xml",
                        "inf/items.xml"};

TEST(Encoding, LengthPrefixAndFirstByte) {
    const std::string e = TQV::Encode("abc", kDefaultPasswordKey);
    // The result is 2 digits of length plus 2 × 3 for the bytes, which makes 8 characters, and
    // "03" is the byte count.
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e.substr(0, 2), "03");
    // 'a' + (('K' - 32) mod 94) = 97 + 43 = 140 = 0x8C
    EXPECT_EQ(e.substr(2, 2), "8C");
    std::string back;
    ASSERT_TRUE(TQV::Decode(e, kDefaultPasswordKey, back));
    EXPECT_EQ(back, "abc");
}

TEST(Encoding, EveryByteAndEveryKeyRoundTrip) {
    std::string all;
    // Bytes 0 to 254 make 255 bytes, the longest text the two-digit length can hold. Byte 255 is
    // tested in a string of its own.
    for (int b = 0; b < 255; ++b) all.push_back(static_cast<char>(b));
    std::string last(1, static_cast<char>(255));
    // The key's first character takes every printable value from 33 to 126. Each is tried alone,
    // with a second character, and beside the two default keys.
    for (int k1 = 33; k1 <= 126; ++k1) {
        for (const std::string& key : {std::string(1, static_cast<char>(k1)), std::string(1, static_cast<char>(k1)) + "Z",
                                      std::string(kDefaultPasswordKey), std::string(kDefaultOfficeKey)}) {
            for (const std::string& plain : {all, last}) {
                const std::string e = TQV::Encode(plain, key);
                std::string back;
                ASSERT_TRUE(TQV::Decode(e, key, back)) << key;
                ASSERT_EQ(back, plain) << key;
            }
        }
    }
}

TEST(Encoding, KeysOfLengthOneAndTwoUseOnlyTheFirstCharacter) {
    const std::string plain = "password123";
    EXPECT_EQ(TQV::Encode(plain, "A"), TQV::Encode(plain, "AB"));
    EXPECT_EQ(TQV::Encode(plain, "A"), TQV::Encode(plain, "A~"));
    // every byte shifted by ('A' - 32) mod 94 = 33
    const std::string e = TQV::Encode("\x01\x02", "A");
    // "02" is the length, then 0x01 + 33 = 0x22 and 0x02 + 33 = 0x23.
    EXPECT_EQ(e, "022223");
    // the last character of a longer key is never used
    EXPECT_EQ(TQV::Encode("xyzxyz", "abc"), TQV::Encode("xyzxyz", "ab~"));
    EXPECT_NE(TQV::Encode("xyzxyz", "abc"), TQV::Encode("xyzxyz", "a~c"));
}

TEST(Encoding, DecodeAcceptsLowerCaseAndIgnoresTrailingText) {
    std::string out;
    ASSERT_TRUE(TQV::Decode("02ffeeXYZ", "~", out));  // key '~': offset 94 mod 94 = 0
    // The length says two bytes, so the trailing "XYZ" is never read, and lower-case hex is
    // accepted.
    EXPECT_EQ(out, "\xFF\xEE");
}

TEST(Encoding, MalformedTextIsRefused) {
    std::string out = "unchanged";
    EXPECT_FALSE(TQV::Decode("", "A", out));
    EXPECT_FALSE(TQV::Decode("0", "A", out));
    EXPECT_FALSE(TQV::Decode("03AABB", "A", out));   // 2 + 2n digits needed
    EXPECT_FALSE(TQV::Decode("02AAGG", "A", out));   // not hexadecimal
    EXPECT_FALSE(TQV::Decode("zz", "A", out));
    // None of the refused inputs changed `out`. "00" is valid and gives an empty result.
    EXPECT_EQ(out, "unchanged");
    EXPECT_TRUE(TQV::Decode("00", "A", out));
    EXPECT_EQ(out, "");
}

TEST(Encoding, LongTextIsCutAt255Bytes) {
    const std::string e = TQV::Encode(std::string(300, 'x'), "A");
    // 300 bytes are cut to 255 = 0xFF, so the text is 2 + 2 × 255 = 512 characters.
    EXPECT_EQ(e.substr(0, 2), "FF");
    EXPECT_EQ(e.size(), 2u + 2u * 255u);
}

class DataModuleTest : public ::testing::Test {
protected:
    // `dir` is a fresh data folder for each test, and `res` points at the repository's resource
    // folder.
    TempDir dir;
    CResource res{test::RepoResources()};
};

// With no resource folder, the only box is about missing pictures. The module creates each of the
// five files with the exact empty content. The users file then gets the settings, Orvane and users
// sections, with active "-1" and Encoded "False", at mode 0600.
TEST_F(DataModuleTest, EmptyFolderCreatesFiveFilesAndSavesSettings) {
    TempDir empty;
    CResource noResources(empty / "none");
    MessageBoxCapture boxes;
    {
        TMyRegistry settings(dir.path(), true);
        TQV qv(settings, noResources);
        for (const char* f : kFiles)
            EXPECT_EQ(test::ReadFile(dir / f), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<base/>") << f;
        settings.Load(qv.usersDocument);
    }
    // one error box: the bitmaps are missing (no resource folder)
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("Нет картинок"), std::string::npos);
    CXMLWraper users;
    ASSERT_TRUE(users.Open(dir / "inf/users.xml"));
    EXPECT_TRUE(users.root.child("settings"));
    EXPECT_TRUE(users.root.child("Orvane"));
    EXPECT_STREQ(users.root.child("users").attribute("active").value(), "-1");
    EXPECT_STREQ(users.root.child("users").attribute("Encoded").value(), "False");
    EXPECT_EQ(test::FileMode(dir / "inf/users.xml"), 0600u);
    // navigation, dungeon and items were never rewritten
    EXPECT_EQ(test::ReadFile(dir / "inf/items.xml"), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<base/>");
}

TEST_F(DataModuleTest, WithSavingDisabledTheFilesStayAsTheyWere) {
    TempDir empty;
    CResource noResources(empty / "none");
    test::WriteFile(dir / "inf/users.xml", "<?xml version=\"1.0\"?><base><users><user login=\"a\" password=\"p\"/></users></base>");
    std::string users, common;
    MessageBoxCapture boxes;
    {
        TMyRegistry settings(dir.path(), true);
        TQV qv(settings, noResources);
        users = test::ReadFile(dir / "inf/users.xml");
        common = test::ReadFile(dir / "inf/common.xml");  // made by the opening
        settings.Load(qv.usersDocument);
        // After DisableSaving, changes to the settings and to the common file are not written.
        // SaveAndClose still returns true and no save-failure box appears.
        qv.DisableSaving();
        settings.windowWidth = 1234;
        TQV::Section(qv.commonDocument, "bots").append_child("item").text() = "x";
        EXPECT_TRUE(qv.SaveAndClose());
    }
    EXPECT_EQ(test::ReadFile(dir / "inf/users.xml"), users);
    EXPECT_EQ(test::ReadFile(dir / "inf/common.xml"), common);
    for (const MessageBoxText& b : boxes.Boxes()) EXPECT_EQ(b.text.find("Не удалось сохранить"), std::string::npos);
}

// These checks use the shipped common file. A host matches a city with or without a scheme, or by
// its bare word, and an empty host gives 0. An unknown host gives -1, and an index out of range
// gives "unknown". RandomCityHost only returns one of the first eight hosts.
TEST_F(DataModuleTest, ShippedCommonFileGivesCitiesAndHosts) {
    MessageBoxCapture boxes;
    TMyRegistry settings(dir.path(), true);
    TQV qv(settings, res);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;
    EXPECT_GE(qv.CityCount(), 8);
    EXPECT_EQ(qv.HostOfCity(0), "capitalcity.arenagame.com");
    EXPECT_EQ(qv.CityNumberOfHost("http://capitalcity.arenagame.com"), 0);
    EXPECT_EQ(qv.CityNumberOfHost("suncity"), 1);
    EXPECT_EQ(qv.CityNumberOfHost(""), 0);
    EXPECT_EQ(qv.CityNumberOfHost("nowhere.example"), -1);
    EXPECT_EQ(qv.HostOfCity(-1), "unknown");
    EXPECT_EQ(qv.HostOfCity(99), "unknown");
    EXPECT_EQ(qv.CaptionOfCity(0), "Столица");
    EXPECT_EQ(qv.CaptionOfCity(99), "unknown");
    std::set<std::string> firstEight;
    for (int i = 0; i < 8; ++i) firstEight.insert(qv.HostOfCity(i));
    for (int i = 0; i < 200; ++i) EXPECT_EQ(firstEight.count(qv.RandomCityHost()), 1u);
    EXPECT_EQ(Hosts().domainWord, "arenagame");
    EXPECT_EQ(Hosts().siteHost, "home.quovant.example");
    // The demo site's bot is one of them, so the bot filter acts on the demo's battles.
    EXPECT_EQ(qv.bots.size(), 4u);
    EXPECT_EQ(qv.bots[0], Cp1251::FromUtf8("Страж ворот"));
    EXPECT_EQ(qv.bots[1], Cp1251::FromUtf8("Страж Арены"));
    // The navigator's map of the demo's rooms comes with the program.
    EXPECT_TRUE(qv.navigationDocument.root.find_node([](pugi::xml_node n) {
        return std::string(n.attribute("name").as_string()) == "Бойцовский клуб";
    }));
    // every image list resolved (no missing bitmap in the shipped resources)
    ASSERT_EQ(qv.imageLists.size(), 13u);
    for (const ImageList& l : qv.imageLists)
        for (const ImageEntry& e : l.entries) EXPECT_FALSE(e.path.empty()) << l.name << " " << e.number;
    EXPECT_EQ(qv.FindImageList("ImageList1")->entries.size(), 7u + 14u + 3u);
    EXPECT_EQ(qv.FindImageList("IconList")->entries[3].number, 200);
    EXPECT_EQ(qv.FindImageList("PImg")->entries[3].mask, 0x0000FFu);
}

// Only the bitmaps not marked optional are copied. Loading must show no box, and the lists shrink
// to the entries that were found.
TEST_F(DataModuleTest, MissingOptionalBitmapsAreSkipped) {
    TempDir r;
    std::filesystem::create_directories(r / "bitmaps");
    for (const ImageListSpec& s : ImageListSpecs())
        for (const ImageEntrySpec& e : s.entries)
            if (!e.optional) std::filesystem::copy_file(test::RepoResources() + "bitmaps/" + std::to_string(e.number) + ".bmp",
                                                        r / ("bitmaps/" + std::to_string(e.number) + ".bmp"),
                                                        std::filesystem::copy_options::overwrite_existing);
    CResource partial(r.path());
    MessageBoxCapture boxes;
    TMyRegistry settings(dir.path(), true);
    TQV qv(settings, partial);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(qv.FindImageList("ForumImages")->entries.size(), 1u);
    EXPECT_EQ(qv.FindImageList("ImageList1")->entries.size(), 10u);
}

// With Encoded "True", password and pofl are decoded on load, each with its own key, and empty
// values stay empty. On save they are encoded again to the same text, so Encode gives the same
// output for the same input and key.
TEST_F(DataModuleTest, PasswordsDecodedOnLoadAndEncodedOnSave) {
    const std::string pw = Cp1251::FromUtf8("пароль1");
    const std::string file = std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<base><users Encoded=\"True\" active=\"0\">") +
                             "<user login=\"" + Cp1251::FromUtf8("Боец") + "\" password=\"" + TQV::Encode(pw, kDefaultPasswordKey) +
                             "\" pofl=\"" + TQV::Encode("office", kDefaultOfficeKey) + "\" pofp=\"\"/>" +
                             "<user login=\"empty\" password=\"\"/></users></base>";
    test::WriteFile(dir / "inf/users.xml", file);
    {
        TMyRegistry settings(dir.path(), true);
        TQV qv(settings, res);
        EXPECT_TRUE(settings.encodePasswords);
        pugi::xml_node u = qv.FindUser("Боец");
        ASSERT_TRUE(u);
        EXPECT_STREQ(u.attribute("password").value(), "пароль1");
        EXPECT_STREQ(u.attribute("pofl").value(), "office");
        EXPECT_STREQ(u.attribute("pofp").value(), "");
        EXPECT_STREQ(qv.FindUser("empty").attribute("password").value(), "");
        EXPECT_STREQ(qv.usersDocument.root.child("users").attribute("active").value(), "0");
    }
    CXMLWraper saved;
    ASSERT_TRUE(saved.Open(dir / "inf/users.xml"));
    pugi::xml_node users = saved.root.child("users");
    EXPECT_STREQ(users.attribute("Encoded").value(), "True");
    pugi::xml_node u = users.child("user");
    EXPECT_EQ(std::string(u.attribute("password").value()), TQV::Encode(pw, kDefaultPasswordKey));
    EXPECT_EQ(std::string(u.attribute("pofl").value()), TQV::Encode("office", kDefaultOfficeKey));
    EXPECT_STREQ(u.attribute("pofp").value(), "");
    EXPECT_STREQ(u.next_sibling("user").attribute("password").value(), "");
}

// Without Encoded nothing is decoded, and the file is saved with Encoded "False" and a plain
// password. The office value pofl is still encoded on save.
TEST_F(DataModuleTest, WithoutEncodedNothingIsDecodedAndPasswordsStayPlain) {
    test::WriteFile(dir / "inf/users.xml", "<base><users><user login=\"a\" password=\"0201\" pofl=\"0141\"/></users></base>");
    {
        TMyRegistry settings(dir.path(), true);
        TQV qv(settings, res);
        EXPECT_FALSE(settings.encodePasswords);
        EXPECT_STREQ(qv.FindUser("a").attribute("password").value(), "0201");
        EXPECT_STREQ(qv.FindUser("a").attribute("pofl").value(), "0141");  // not decoded either
    }
    CXMLWraper saved;
    ASSERT_TRUE(saved.Open(dir / "inf/users.xml"));
    EXPECT_STREQ(saved.root.child("users").attribute("Encoded").value(), "False");
    EXPECT_STREQ(saved.root.child("users").child("user").attribute("password").value(), "0201");
    // the office values are always encoded at save
    EXPECT_EQ(std::string(saved.root.child("users").child("user").attribute("pofl").value()),
              TQV::Encode("0141", kDefaultOfficeKey));
}

// The password key in settings/keys replaces the default key, and Encoded="1" also turns decoding
// on.
TEST_F(DataModuleTest, KeysComeFromSettings) {
    test::WriteFile(dir / "inf/users.xml",
                    "<base><settings><keys password=\"Q\"/></settings><users Encoded=\"1\"><user login=\"a\" password=\"" +
                        TQV::Encode("secret", "Q") + "\"/></users></base>");
    TMyRegistry settings(dir.path(), true);
    TQV qv(settings, res);
    EXPECT_EQ(settings.passwordKey, "Q");
    EXPECT_STREQ(qv.FindUser("a").attribute("password").value(), "secret");
}

// "05AB" declares 5 bytes but holds one, so it cannot be decoded. The box names the login but not
// the stored text. The value is kept as it is and written back unchanged, and the other user still
// decodes.
TEST_F(DataModuleTest, MalformedStoredSecretIsReportedAndKept) {
    test::WriteFile(dir / "inf/users.xml",
                    "<base><users Encoded=\"True\"><user login=\"bad\" password=\"05AB\"/><user login=\"good\" password=\"" +
                        TQV::Encode("ok", kDefaultPasswordKey) + "\"/></users></base>");
    MessageBoxCapture boxes;
    {
        TMyRegistry settings(dir.path(), true);
        TQV qv(settings, res);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.Boxes()[0].text.find("bad"), std::string::npos);
        EXPECT_EQ(boxes.Boxes()[0].text.find("05AB"), std::string::npos);  // the secret is not shown
        EXPECT_STREQ(qv.FindUser("bad").attribute("password").value(), "05AB");
        EXPECT_STREQ(qv.FindUser("good").attribute("password").value(), "ok");
    }
    CXMLWraper saved;
    ASSERT_TRUE(saved.Open(dir / "inf/users.xml"));
    pugi::xml_node u = saved.root.child("users").child("user");
    EXPECT_STREQ(u.attribute("password").value(), "05AB");  // written back unchanged
    EXPECT_EQ(std::string(u.next_sibling().attribute("password").value()), TQV::Encode("ok", kDefaultPasswordKey));
}

// The broken file is moved aside with one box. The fresh users file is saved later with the
// settings section in it.
TEST_F(DataModuleTest, BrokenUsersFileIsNotOverwritten) {
    test::WriteFile(dir / "inf/users.xml", "<base><users>");
    MessageBoxCapture boxes;
    std::string aside;
    {
        TMyRegistry settings(dir.path(), true);
        TQV qv(settings, res);
        aside = qv.usersDocument.MovedAsideTo();
        settings.Load(qv.usersDocument);
    }
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(test::ReadFile(aside), "<base><users>");
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    CXMLWraper saved;
    ASSERT_TRUE(saved.Open(dir / "inf/users.xml"));
    EXPECT_TRUE(saved.root.child("settings"));
}

// Section creates a missing section on its first call and returns the same node afterwards, while
// HasItem only looks. On a holder that never opened a file, both give nothing.
TEST_F(DataModuleTest, SectionAndHasItem) {
    TMyRegistry settings(dir.path(), true);
    TQV qv(settings, res);
    EXPECT_FALSE(TQV::HasItem(qv.usersDocument, "flashlist"));
    pugi::xml_node a = TQV::Section(qv.usersDocument, "flashlist");
    EXPECT_TRUE(a);
    EXPECT_TRUE(TQV::HasItem(qv.usersDocument, "flashlist"));
    EXPECT_EQ(TQV::Section(qv.usersDocument, "flashlist"), a);
    CXMLWraper none;
    EXPECT_FALSE(TQV::Section(none, "x"));
    EXPECT_FALSE(TQV::HasItem(none, "x"));
}

// The entry 'c' has no width, so it is left out. The comma after 'b' shows that a comma follows
// each written entry that has a later s element, even a skipped one.
TEST_F(DataModuleTest, SmileyScripts) {
    test::WriteFile(dir / "inf/common.xml",
                    "<base><smiles><s img=\"a\" width=\"15\" height=\"16\"/><s img=\"b\" width=\"1\" height=\"2\"/>"
                    "<s img=\"c\" height=\"2\"/></smiles></base>");
    TMyRegistry settings(dir.path(), true);
    TQV qv(settings, res);
    EXPECT_EQ(qv.SmilesScript(), "if(arrSmiles){arrSmiles = {'a':{w:15,h:16},'b':{w:1,h:2},};}");
    EXPECT_EQ(qv.TopSmilesScript(), "if(top.QV.arrSmiles){top.QV.arrSmiles = {'a':{w:15,h:16},'b':{w:1,h:2},};}");
    // cached
    TQV::Section(qv.commonDocument, "smiles").remove_children();
    EXPECT_EQ(qv.SmilesScript(), "if(arrSmiles){arrSmiles = {'a':{w:15,h:16},'b':{w:1,h:2},};}");
}

TEST_F(DataModuleTest, SmileyScriptLastEntryHasNoComma) {
    test::WriteFile(dir / "inf/common.xml", "<base><smiles><s img=\"a\" width=\"1\" height=\"2\"/><s img=\"b\" width=\"3\" height=\"4\"/></smiles></base>");
    TMyRegistry settings(dir.path(), true);
    TQV qv(settings, res);
    // Here the last s element is written, so no comma follows it.
    EXPECT_EQ(qv.SmilesScript(), "if(arrSmiles){arrSmiles = {'a':{w:1,h:2},'b':{w:3,h:4}};}");
}

TEST_F(DataModuleTest, PerUserValues) {
    test::WriteFile(dir / "inf/users.xml", "<base><users><user login=\"a\" password=\"\"/></users></base>");
    {
        TMyRegistry settings(dir.path(), true);
        TQV qv(settings, res);
        // Until currentUser is set, SetUserValue changes nothing and GetUserValue gives an empty
        // string.
        qv.SetUserValue("sec", "key", "v");  // no current user: nothing
        EXPECT_EQ(qv.GetUserValue("sec", "key"), "");
        qv.currentUser = qv.FindUser("a");
        ASSERT_TRUE(qv.currentUser);
        EXPECT_EQ(qv.GetUserValue("sec", "key"), "");
        EXPECT_TRUE(qv.currentUser.child("sec").child("key"));  // the walk creates elements
        qv.SetUserValue("sec", "key", Cp1251::FromUtf8("значение"));
        EXPECT_EQ(qv.GetUserValue("sec", "key"), Cp1251::FromUtf8("значение"));
        qv.SetUserValue("bad name", "k", "v");  // not an XML name: refused
        EXPECT_FALSE(qv.currentUser.child("bad name"));
        // "1x" starts with a digit, so it is not an XML name and reads as empty.
        EXPECT_EQ(qv.GetUserValue("1x", "k"), "");
    }
    CXMLWraper saved;
    ASSERT_TRUE(saved.Open(dir / "inf/users.xml"));
    // The windows-1251 value reads back from disk in UTF-8, the form the tree holds.
    EXPECT_STREQ(saved.root.child("users").child("user").child("sec").child("key").text().get(), "значение");
}


TEST(PersonalMenu, OrderAndTags) {
    std::vector<int> tags;
    // Each item maps to a code: a separator gives -1, an item with a submenu gives 0, and any
    // other item gives its tag. This lets the 23 codes check order and tags in one comparison.
    for (const MenuItemSpec& m : PersonalMenuSpec()) tags.push_back(m.separator ? -1 : (m.submenu.empty() ? m.tag : 0));
    EXPECT_EQ(tags, (std::vector<int>{1, 2, 3, -1, 0, -1, 0, -1, 5, -1, 6, 4, -1, 7, 8, -1, 9, 10, 11, -1, 12, -1, 13}));
    const MenuItemSpec& silence = PersonalMenuSpec()[4];
    EXPECT_EQ(silence.caption, "Молчанка");
    ASSERT_EQ(silence.submenu.size(), 8u);
    EXPECT_EQ(silence.submenu[0].caption, "15 мин");
    EXPECT_EQ(silence.submenu[7].tag, 107);
    // Item 13 is in the table but hidden, and item 1 uses image 5.
    EXPECT_FALSE(PersonalMenuSpec()[13].visible);
    EXPECT_EQ(PersonalMenuSpec()[1].image, 5);
}

}  // namespace
}  // namespace qv
