/*
 * Covers the everyday life of a data file held by CXMLWraper. A missing file is created with a
 * fixed empty content or copied from a shipped default. Text is windows-1251 on disk and UTF-8 in
 * memory, and characters outside windows-1251 are saved as references. A broken or empty file is
 * reported in one box, moved aside under a unique name and replaced by an empty one. Saves replace
 * the whole file, leave no temporary file, force mode 0600 and keep the old content when they
 * fail.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/CXMLWraper.h"
#include "core/Cp1251.h"
#include "core/MessageBoxes.h"
#include "core/CoreTestUtil.h"

namespace qv {
namespace {

using test::TempDir;

// The exact bytes are a declaration, CRLF and "<base/>" with no final newline. The file is created
// with mode 0600, and fileName records the path that was opened.
TEST(DataFile, MissingFileIsCreatedWithTheExactEmptyContent) {
    TempDir dir;
    CXMLWraper w;
    EXPECT_TRUE(w.Open(dir / "x.xml"));
    EXPECT_EQ(test::ReadFile(dir / "x.xml"),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<base/>");
    EXPECT_EQ(test::FileMode(dir / "x.xml"), 0600u);
    ASSERT_TRUE(w.root);
    EXPECT_STREQ(w.root.name(), "base");
    EXPECT_EQ(w.fileName, dir / "x.xml");
}

TEST(DataFile, MissingFileCopiesTheShippedDefault) {
    TempDir dir;
    // The shipped default is UTF-8, yet the copy reads back the same letter and still gets mode
    // 0600.
    test::WriteFile(dir / "shipped.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?><base><a x=\"Ж\"/></base>");
    CXMLWraper w;
    EXPECT_TRUE(w.Open(dir / "x.xml", dir / "shipped.xml"));
    EXPECT_STREQ(w.root.child("a").attribute("x").value(), "Ж");
    EXPECT_EQ(test::FileMode(dir / "x.xml"), 0600u);
}

TEST(DataFile, CyrillicSurvivesLoadAndSaveInWindows1251) {
    TempDir dir;
    // "Привет" and "Ёжик" in windows-1251 bytes
    const std::string cpHello = Cp1251::FromUtf8("Привет, мир");
    const std::string cpText = Cp1251::FromUtf8("Ёжик в тумане");
    const std::string file = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<base><users><user login=\"" +
                             cpHello + "\">" + cpText + "</user></users></base>";
    test::WriteFile(dir / "u.xml", file);
    CXMLWraper w;
    ASSERT_TRUE(w.Open(dir / "u.xml"));
    pugi::xml_node user = w.root.child("users").child("user");
    // Although the file is windows-1251, every value in the tree is UTF-8.
    EXPECT_STREQ(user.attribute("login").value(), "Привет, мир");  // UTF-8 in memory
    EXPECT_STREQ(user.text().get(), "Ёжик в тумане");
    user.append_attribute("note").set_value("Щука № 5 — «ёлка»");
    ASSERT_TRUE(w.Save());
    const std::string saved = test::ReadFile(dir / "u.xml");
    EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>", 0), 0u);
    EXPECT_NE(saved.find(cpHello), std::string::npos);
    EXPECT_NE(saved.find(cpText), std::string::npos);
    EXPECT_NE(saved.find(Cp1251::FromUtf8("Щука № 5 — «ёлка»")), std::string::npos);
    // The UTF-8 form of the word must not appear on disk. Only its windows-1251 bytes may.
    EXPECT_EQ(saved.find("Привет"), std::string::npos);  // no UTF-8 on disk
    CXMLWraper again;
    ASSERT_TRUE(again.Open(dir / "u.xml"));
    EXPECT_STREQ(again.root.child("users").child("user").attribute("note").value(), "Щука № 5 — «ёлка»");
    EXPECT_STREQ(again.root.child("users").child("user").text().get(), "Ёжик в тумане");
}

TEST(DataFile, CharactersWithoutWindows1251FormAreKeptAsReferences) {
    TempDir dir;
    CXMLWraper w;
    w.Open(dir / "a.xml");
    w.root.append_child("x").append_attribute("v").set_value("中 and 😀");
    ASSERT_TRUE(w.Save());
    const std::string saved = test::ReadFile(dir / "a.xml");
    // A character with no windows-1251 form is written as a decimal character reference and
    // restored on load.
    EXPECT_NE(saved.find("&#20013;"), std::string::npos);
    CXMLWraper r;
    ASSERT_TRUE(r.Open(dir / "a.xml"));
    EXPECT_STREQ(r.root.child("x").attribute("v").value(), "中 and 😀");
}

TEST(DataFile, AllBytesOfAnAttributeRoundTrip) {
    TempDir dir;
    std::string all;
    // The bytes 32 to 255 are converted to UTF-8 before they are set, because the tree holds
    // UTF-8. Converting back after the reload must give the same bytes.
    for (int b = 32; b < 256; ++b) all.push_back(static_cast<char>(b));
    CXMLWraper w;
    w.Open(dir / "b.xml");
    w.root.append_attribute("v").set_value(Cp1251::ToUtf8(all).c_str());
    ASSERT_TRUE(w.Save());
    CXMLWraper r;
    ASSERT_TRUE(r.Open(dir / "b.xml"));
    EXPECT_EQ(Cp1251::FromUtf8(r.root.attribute("v").value()), all);
}

TEST(DataFile, BrokenFileIsMovedAsideAndReported) {
    TempDir dir;
    const std::string broken = "<?xml version=\"1.0\"?><base><unclosed></base>";
    test::WriteFile(dir / "users.xml", broken);
    MessageBoxCapture boxes;
    CXMLWraper w;
    EXPECT_FALSE(w.Open(dir / "users.xml"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The box text starts with the fixed error header and CRLF, and it names the file.
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("Системная ошибка!!!\r\n", 0), 0u);
    EXPECT_NE(boxes.Boxes()[0].text.find("users.xml"), std::string::npos);
    ASSERT_FALSE(w.MovedAsideTo().empty());
    EXPECT_EQ(w.MovedAsideTo().rfind(dir / "users.xml.broken-", 0), 0u);
    // The moved-aside copy keeps the broken bytes, and a later Save of the fresh document leaves
    // it untouched.
    EXPECT_EQ(test::ReadFile(w.MovedAsideTo()), broken);  // never overwritten
    // the holder starts from an empty document and a new empty file
    ASSERT_TRUE(w.root);
    EXPECT_FALSE(w.root.first_child());
    EXPECT_EQ(test::ReadFile(dir / "users.xml"),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<base/>");
    w.root.append_child("settings");
    EXPECT_TRUE(w.Save());
    EXPECT_EQ(test::ReadFile(w.MovedAsideTo()), broken);
    // a second broken file gets its own name
    test::WriteFile(dir / "users.xml", "garbage");
    CXMLWraper w2;
    EXPECT_FALSE(w2.Open(dir / "users.xml"));
    // A second broken file gets a name of its own, so the first copy is not replaced.
    EXPECT_NE(w2.MovedAsideTo(), w.MovedAsideTo());
    EXPECT_EQ(test::ReadFile(w2.MovedAsideTo()), "garbage");
}

// A zero-length file counts as a parse failure. It still gives one box and a usable root.
TEST(DataFile, EmptyFileCountsAsBroken) {
    TempDir dir;
    test::WriteFile(dir / "e.xml", "");
    MessageBoxCapture boxes;
    CXMLWraper w;
    EXPECT_FALSE(w.Open(dir / "e.xml"));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(w.root);
}

// A 0400 file gets its owner write bit back on Open, so a later save can succeed.
TEST(DataFile, ReadOnlyFileIsMadeWritable) {
    TempDir dir;
    test::WriteFile(dir / "r.xml", "<base a=\"1\"/>");
    ::chmod((dir / "r.xml").c_str(), 0400);
    CXMLWraper w;
    ASSERT_TRUE(w.Open(dir / "r.xml"));
    EXPECT_TRUE(test::FileMode(dir / "r.xml") & 0200);
    EXPECT_STREQ(w.root.attribute("a").value(), "1");
}

// The mode was 0644 before the save and is 0600 after it, and s.xml is the only entry left in the
// folder.
TEST(DataFile, AtomicSaveLeavesNoTemporaryFilesAndMode0600) {
    TempDir dir;
    test::WriteFile(dir / "s.xml", "<base/>");
    ::chmod((dir / "s.xml").c_str(), 0644);
    CXMLWraper w;
    ASSERT_TRUE(w.Open(dir / "s.xml"));
    w.root.append_child("x");
    ASSERT_TRUE(w.Save());
    EXPECT_EQ(test::FileMode(dir / "s.xml"), 0600u);
    EXPECT_EQ(test::ListDir(dir.path()), std::vector<std::string>{"s.xml"});
}

TEST(DataFile, FailedSaveKeepsTheOldContent) {
    TempDir dir;
    test::WriteFile(dir / "s.xml", "<base old=\"1\"/>");
    CXMLWraper w;
    ASSERT_TRUE(w.Open(dir / "s.xml"));
    // a folder in the way of the target: the rename fails, nothing is left behind
    std::filesystem::create_directory(dir / "blocked.xml");
    test::WriteFile(dir / "blocked.xml/keep", "x");
    std::string err;
    // A folder with content stands at the target path, so the save must fail with a message and
    // leave that content as it was.
    EXPECT_FALSE(w.Save(dir / "blocked.xml", &err));
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(test::ReadFile(dir / "blocked.xml/keep"), "x");
    // a missing folder
    EXPECT_FALSE(w.Save(dir / "nofolder/s.xml"));
    EXPECT_EQ(test::ReadFile(dir / "s.xml"), "<base old=\"1\"/>");
    auto names = test::ListDir(dir.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"blocked.xml", "s.xml"}));
}

TEST(DataFile, WriteFileAtomicallyReplacesContent) {
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomically(dir / "f", "one"));
    ASSERT_TRUE(WriteFileAtomically(dir / "f", "two"));
    EXPECT_EQ(test::ReadFile(dir / "f"), "two");
    EXPECT_EQ(test::FileMode(dir / "f"), 0600u);
}

// Encoding is chosen in this order. A byte order mark or a declared UTF-8 means UTF-8, and a
// declared windows-1251 wins even over valid UTF-8 bytes. With no declaration, valid UTF-8 is read
// as UTF-8 and anything else as windows-1251.
TEST(DataFile, Utf8DeclarationAndBomAreHonoured) {
    CXMLWraper a;
    ASSERT_TRUE(a.LoadFromBytes("\xEF\xBB\xBF<base v=\"Я\"/>"));
    EXPECT_STREQ(a.root.attribute("v").value(), "Я");
    CXMLWraper b;
    ASSERT_TRUE(b.LoadFromBytes("<?xml version='1.0' encoding='UTF-8'?><base v=\"Я\"/>"));
    EXPECT_STREQ(b.root.attribute("v").value(), "Я");
    CXMLWraper c;
    ASSERT_TRUE(c.LoadFromBytes("<base v=\"\xDF\"/>"));  // no declaration, not UTF-8: windows-1251
    EXPECT_STREQ(c.root.attribute("v").value(), "Я");
    ASSERT_TRUE(c.LoadFromBytes("<?xml version=\"1.0\" encoding=\"windows-1251\"?><base v=\"\xD0\xAF\"/>"));
    // Read as windows-1251, the two UTF-8 bytes of one letter become two letters.
    EXPECT_STREQ(c.root.attribute("v").value(), "РЇ");  // declared windows-1251 wins
    ASSERT_TRUE(c.LoadFromBytes("<base v=\"Я\"/>"));  // no declaration, UTF-8
    EXPECT_STREQ(c.root.attribute("v").value(), "Я");
}

// Comments in the body are kept in the tree and written back by Save.
TEST(DataFile, CommentsSurviveASave) {
    TempDir dir;
    test::WriteFile(dir / "c.xml", "<base><!-- note --><a/></base>");
    CXMLWraper w;
    ASSERT_TRUE(w.Open(dir / "c.xml"));
    ASSERT_TRUE(w.Save());
    EXPECT_NE(test::ReadFile(dir / "c.xml").find("<!-- note -->"), std::string::npos);
}

}  // namespace
}  // namespace qv
