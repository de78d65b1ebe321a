// Data files that are not what they claim or not files at all: wrong declared encoding, deep
// nesting, FIFOs, two document elements, leftovers of an interrupted save, symbolic links.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "core/CXMLWraper.h"
#include "core/Cp1251.h"
#include "core/MessageBoxes.h"
#include "core/CoreTestUtil.h"

namespace qv {
namespace {

using test::TempDir;

// Builds a document that declares windows-1251 and nests `depth` empty <a> elements, with no text,
// so nesting depth alone decides whether it loads.
std::string Nested(size_t depth) {
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
    for (size_t i = 0; i < depth; ++i) text += "<a>";
    for (size_t i = 0; i < depth; ++i) text += "</a>";
    return text;
}

// The bytes are windows-1251 while the file claims UTF-8, by declaration or by byte order mark.
// The letters must still be recovered, the exact original bytes kept in a separate file, one box
// shown, and the save must write windows-1251 again.
TEST(DataFileSafety, Windows1251UnderAUtf8LabelKeepsEveryLetterAndTheOriginal) {
    const std::string letters = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";
    const std::string cp = Cp1251::FromUtf8(letters);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"declared utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<base><u login=\"" + cp + "\">" + cp +
                               "</u></base>"},
        {"byte order mark", "\xEF\xBB\xBF<base><u login=\"" + cp + "\">" + cp + "</u></base>"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        test::WriteFile(dir / "users.xml", c.bytes);
        MessageBoxCapture boxes;
        CXMLWraper w;
        ASSERT_TRUE(w.Open(dir / "users.xml")) << c.name;
        EXPECT_EQ(w.root.child("u").attribute("login").value(), letters) << c.name;
        EXPECT_EQ(w.root.child("u").text().get(), letters) << c.name;
        ASSERT_FALSE(w.KeptOriginalAs().empty()) << c.name;
        EXPECT_EQ(test::ReadFile(w.KeptOriginalAs()), c.bytes) << c.name;
        EXPECT_EQ(boxes.Boxes().size(), 1u) << c.name;
        ASSERT_TRUE(w.Save()) << c.name;
        const std::string saved = test::ReadFile(dir / "users.xml");
        EXPECT_NE(saved.find("login=\"" + cp + "\""), std::string::npos) << c.name;
        // The search starts at "<base" so that the '?' characters of the XML declaration are not
        // counted. A '?' in the body would mean a letter was lost.
        EXPECT_EQ(saved.find('?', saved.find("<base")), std::string::npos) << c.name;
    }
    // Real UTF-8 under the label is read as it was written: nothing is kept aside.
    TempDir dir;
    test::WriteFile(dir / "ok.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?><base v=\"" + letters + "\"/>");
    MessageBoxCapture boxes;
    CXMLWraper ok;
    ASSERT_TRUE(ok.Open(dir / "ok.xml"));
    EXPECT_EQ(ok.root.attribute("v").value(), letters);
    EXPECT_TRUE(ok.KeptOriginalAs().empty());
    EXPECT_TRUE(boxes.Boxes().empty());
}

// 40000 levels must fail within 5 seconds. The file must be moved aside byte for byte, and the
// single box must mention the number 256.
TEST(DataFileSafety, DeepNestingIsBrokenAndMovedAsideQuickly) {
    TempDir dir;
    const std::string deep = Nested(40000);
    test::WriteFile(dir / "users.xml", deep);
    MessageBoxCapture boxes;
    CXMLWraper w;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(w.Open(dir / "users.xml"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_FALSE(w.MovedAsideTo().empty());
    EXPECT_EQ(test::ReadFile(w.MovedAsideTo()), deep);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("256"), std::string::npos);
    // The deepest accepted file loads.
    CXMLWraper limit;
    // Exactly kMaxDataFileDepth levels load and one more does not, so the limit is inclusive.
    EXPECT_TRUE(limit.LoadFromBytes(Nested(kMaxDataFileDepth)));
    EXPECT_FALSE(limit.LoadFromBytes(Nested(kMaxDataFileDepth + 1)));
}

// With tab indentation, level i would carry i tabs, about 20000 × 20000 / 2 = 200 million bytes in
// all. The bound of 16 bytes per level (320000 bytes) can only hold if the deep tree is written
// without indentation.
TEST(DataFileSafety, SavingADeepDocumentIsLinearInItsSize) {
    // Built in memory, past what a load accepts: written without indentation.
    CXMLWraper w;
    w.Reset();
    pugi::xml_node n = w.root;
    for (int i = 0; i < 20000; ++i) n = n.append_child("a");
    const std::string bytes = w.RenderBytes();
    EXPECT_LT(bytes.size(), 20000u * 16);
    // An ordinary document keeps its tabs.
    CXMLWraper flat;
    ASSERT_TRUE(flat.LoadFromBytes("<base><a><b/></a></base>"));
    // <b/> sits two levels under the root, so it is preceded by a newline and two tabs.
    EXPECT_NE(flat.RenderBytes().find("\n\t\t<b />"), std::string::npos);
}

// A FIFO and a folder stand at data-file names. Open fails with one box, the root exists but is
// empty, Save is refused, and nothing is moved aside.
TEST(DataFileSafety, AnythingButARegularFileIsRefusedWithoutHangingAndLeftAlone) {
    TempDir dir;
    const std::string fifo = dir / "users.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir / "common.xml";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    for (const std::string& path : {fifo, folder}) {
        MessageBoxCapture boxes;
        CXMLWraper w;
        EXPECT_FALSE(w.Open(path)) << path;
        EXPECT_EQ(boxes.Boxes().size(), 1u) << path;
        EXPECT_TRUE(w.SaveBlocked()) << path;
        ASSERT_TRUE(w.root) << path;
        EXPECT_FALSE(w.root.first_child()) << path;
        EXPECT_FALSE(w.Save()) << path;
        EXPECT_TRUE(w.MovedAsideTo().empty()) << path;
    }
    struct stat st;
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    std::string bytes;
    // A plain blocking open of a FIFO for reading waits for a writer, so ReadWholeFile must refuse
    // it at once. Afterwards the folder still holds just the FIFO and the folder.
    EXPECT_FALSE(ReadWholeFile(fifo, bytes));  // no wait for a writer
    EXPECT_EQ(test::ListDir(dir.path()).size(), 2u);
}

TEST(DataFileSafety, TwoDocumentElementsAreBroken) {
    CXMLWraper w;
    std::string why;
    EXPECT_FALSE(w.LoadFromBytes("<base><a/></base><base><b/></base>", &why));
    EXPECT_EQ(why, "more than one document element");
    // Comments before and after the single document element are allowed.
    EXPECT_TRUE(w.LoadFromBytes("<!-- c --><base/><!-- after -->"));
}

TEST(DataFileSafety, MarkupThatCannotBeSavedIsBrokenButValuesMayHoldAnything) {
    CXMLWraper w;
    std::string why;
    // Each input puts a character with no windows-1251 form into markup: a declaration, an element
    // name, an attribute name or a comment. Such a character could not be written back there.
    for (const char* bad : {"<?xm\xEF\xBB\xBFl a?><base/>", "<base><\xE4\xB8\xAD/></base>",
                            "<base \xE4\xB8\xAD=\"1\"/>", "<base><!-- \xE4\xB8\xAD --></base>"}) {
        EXPECT_FALSE(w.LoadFromBytes(bad, &why)) << bad;
        EXPECT_EQ(why, "markup with characters that windows-1251 cannot hold") << bad;
    }
    // In values a reference keeps the character: saved and loaded again, the same rendering.
    ASSERT_TRUE(w.LoadFromBytes("<base a=\"\xE4\xB8\xAD\">\xE4\xB8\xAD</base>"));
    // Reloading the rendered bytes and rendering again must give the same bytes, so the references
    // written for the value read back as the same character.
    const std::string saved = w.RenderBytes();
    CXMLWraper again;
    ASSERT_TRUE(again.LoadFromBytes(saved));
    EXPECT_EQ(again.RenderBytes(), saved);
}

// Only names made of this file's name, ".tmp-" and exactly six letters or digits are removed. A
// longer suffix, another file's leftover and a moved-aside copy all stay.
TEST(DataFileSafety, LeftoversOfAnInterruptedSaveAreRemovedAtTheNextOpen) {
    TempDir dir;
    test::WriteFile(dir / "users.xml", "<base a=\"1\"/>");
    for (const char* name : {"users.xml.tmp-a1B2c3", "users.xml.tmp-ZZZZZZ", "users.xml.tmp-toolong", "other.xml.tmp-a1B2c3",
                             "users.xml.broken-20260101-000000"})
        test::WriteFile(dir / name, "x");
    CXMLWraper w;
    ASSERT_TRUE(w.Open(dir / "users.xml"));
    EXPECT_FALSE(test::FileExists(dir / "users.xml.tmp-a1B2c3"));
    EXPECT_FALSE(test::FileExists(dir / "users.xml.tmp-ZZZZZZ"));
    for (const char* kept : {"users.xml.tmp-toolong", "other.xml.tmp-a1B2c3", "users.xml.broken-20260101-000000"})
        EXPECT_TRUE(test::FileExists(dir / kept)) << kept;
    EXPECT_STREQ(w.root.attribute("a").value(), "1");
}

// Saving through a link rewrites the target, and the link itself stays a link. A dangling link
// fails to open with one box, refuses to save, and creates nothing at its target.
TEST(DataFileSafety, ASymbolicLinkStaysALinkAndItsTargetIsReplaced) {
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "real").c_str(), 0700), 0);
    test::WriteFile(dir / "real/target.xml", "<base a=\"1\"/>");
    const std::string link = dir / "users.xml";
    ASSERT_EQ(::symlink("real/target.xml", link.c_str()), 0);
    CXMLWraper w;
    ASSERT_TRUE(w.Open(link));
    w.root.attribute("a").set_value("2");
    ASSERT_TRUE(w.Save());
    struct stat st;
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(test::ReadFile(dir / "real/target.xml").find("a=\"2\""), std::string::npos);
    // Only target.xml remains in the target's folder, so no temporary file is left next to it.
    EXPECT_EQ(test::ListDir(dir / "real").size(), 1u);  // no temporary file left
    // A link to nothing: nothing is created through it and nothing saved.
    const std::string dangling = dir / "common.xml";
    ASSERT_EQ(::symlink("real/missing.xml", dangling.c_str()), 0);
    MessageBoxCapture boxes;
    CXMLWraper d;
    EXPECT_FALSE(d.Open(dangling));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_FALSE(d.Save());
    EXPECT_FALSE(test::FileExists(dir / "real/missing.xml"));
    std::string why;
    // WriteFileAtomically refuses a dangling link too, and fills in a reason.
    EXPECT_FALSE(WriteFileAtomically(dangling, "x", &why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace qv
