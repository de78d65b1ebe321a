/*
 * Checks CPluginList, the list of plug-in scripts kept in a plugins folder under a base directory.
 * Entries load from and save to an XML node with fid, file, Name and state attributes. Add copies
 * a script into the folder, Remove renumbers what is left, and Edit changes an entry. Pages may
 * store and read only .xml data files there through SaveXml and LoadXml, which refuse any name
 * that leaves the folder. ConfigText returns the text of the folder's config page.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "core/CPluginList.h"
#include "core/CoreTestUtil.h"

namespace qv {
namespace {

using test::FileExists;
using test::ReadFile;
using test::WriteFile;

// Each test gets a fresh temporary directory; dir is declared first because list is built from
// dir.path().
class PluginListTest : public ::testing::Test {
protected:
    test::TempDir dir;
    CPluginList list{dir.path()};
};

TEST_F(PluginListTest, RemovingTheFirstOfThreeRenumbersAndSavesInOrder) {
    pugi::xml_document doc;
    doc.load_string("<plugins><item fid='0' file='/p/a.js' Name='A' state='1'/>"
                    "<item fid='1' file='/p/b.js' Name='B' state='0'/>"
                    "<item fid='2' file='/p/c.js' Name='C' state='1'/></plugins>");
    list.Load(doc.child("plugins"));
    ASSERT_EQ(list.Entries().size(), 3u);
    // The caption comes from the Name attribute.
    EXPECT_EQ(list.Entries()[1].caption, "B");
    // Removing index 0 shifts the rest down and renumbers fid from 0.
    ASSERT_TRUE(list.Remove(0));
    list.Save(doc.child("plugins"));
    std::vector<std::tuple<int, std::string, std::string, int>> saved;
    for (pugi::xml_node i : doc.child("plugins").children())
        saved.emplace_back(i.attribute("fid").as_int(), i.attribute("file").value(), i.attribute("Name").value(),
                           i.attribute("state").as_int());
    EXPECT_EQ(saved, (decltype(saved){{0, "/p/b.js", "B", 0}, {1, "/p/c.js", "C", 1}}));
    // Only two entries remain, so index 2 is out of range and refused.
    EXPECT_FALSE(list.Remove(2));
}

TEST_F(PluginListTest, AddCopiesIntoTheFolderAndKeepsAnExistingCopy) {
    WriteFile(dir / "src/hello.js", "function Hello(targetName) {}\n");
    WriteFile(dir / "plugins/kept.js", "old");
    WriteFile(dir / "src/kept.js", "new");
    // The entry's file points at the copy in the folder, the third argument becomes the caption,
    // and fid is the entry's position.
    const CPluginList::Entry& a = list.Add(dir / "src/hello.js", "Привет", "Hello");
    EXPECT_EQ(a.fid, 0);
    EXPECT_EQ(a.file, dir / "plugins/hello.js");
    EXPECT_EQ(a.caption, "Hello");
    EXPECT_EQ(ReadFile(dir / "plugins/hello.js"), "function Hello(targetName) {}\n");
    // A file with the same name already in the folder is left as it is, not overwritten.
    const CPluginList::Entry& b = list.Add(dir / "src/kept.js", "K", "F");
    EXPECT_EQ(b.fid, 1);
    EXPECT_EQ(ReadFile(dir / "plugins/kept.js"), "old");
    // A missing source still gives an entry pointing into the folder.
    const CPluginList::Entry& c = list.Add(dir / "src/missing.js", "M", "F");
    EXPECT_EQ(c.file, dir / "plugins/missing.js");
    EXPECT_FALSE(FileExists(c.file));
    // Edit points the entry at the folder copy of the new source and replaces its caption.
    ASSERT_TRUE(list.Edit(2, dir / "src/hello.js", "Снова"));
    EXPECT_EQ(list.Entries()[2].file, dir / "plugins/hello.js");
    EXPECT_EQ(list.Entries()[2].caption, "Снова");
}

TEST_F(PluginListTest, BrowseFindsTheTargetNameFunction) {
    WriteFile(dir / "a.js", "// plug-in\nvar x = function (y) {};\n  function OnAlert(targetName) {\n}\n");
    // FunctionOfScript returns the name of a function declared with a targetName parameter; a
    // function expression, another parameter name or a missing file gives "".
    EXPECT_EQ(CPluginList::FunctionOfScript(dir / "a.js"), "OnAlert");
    WriteFile(dir / "b.js", "function f(a) {}\n");
    EXPECT_EQ(CPluginList::FunctionOfScript(dir / "b.js"), "");
    EXPECT_EQ(CPluginList::FunctionOfScript(dir / "none.js"), "");
}

TEST_F(PluginListTest, XmlFilesRoundTripUnderPlainNames) {
    // The file is written in windows-1251, with a declaration naming that encoding, and is
    // readable only by its owner (mode 0600).
    ASSERT_TRUE(list.SaveXml("data.xml", "<root a=\"Привет\"><x/></root>"));
    const std::string disk = ReadFile(dir / "plugins/data.xml");
    EXPECT_NE(disk.find("windows-1251"), std::string::npos);
    EXPECT_EQ(test::FileMode(dir / "plugins/data.xml"), 0600u);
    std::string xml;
    ASSERT_TRUE(list.LoadXml("data.xml", xml));
    // LoadXml returns the stored XML as UTF-8, without the declaration.
    EXPECT_EQ(xml, "<root a=\"Привет\"><x/></root>");
    EXPECT_FALSE(list.LoadXml("none.xml", xml));
    // XML that does not parse is refused, and no file is left behind.
    EXPECT_FALSE(list.SaveXml("bad.xml", "<a><b></a>"));
    EXPECT_FALSE(FileExists(dir / "plugins/bad.xml"));
}

TEST_F(PluginListTest, NamesThatLeaveTheFolderAreRefusedAndNothingIsWritten) {
    WriteFile(dir / "secret.xml", "<s/>");
    // Covers a parent step, an absolute path, both separators, dot names, the empty name, an
    // embedded NUL kept by the length 6, and a reach for a real file above the folder.
    const std::string names[] = {"../x.xml", dir / "abs.xml", "a/b.xml", "a\\b.xml", "..", ".", "",
                                 std::string("x\0.xml", 6), "../secret.xml"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(CPluginList::IsPlainFileName(name));
        EXPECT_FALSE(list.SaveXml(name, "<a/>"));
        std::string xml;
        EXPECT_FALSE(list.LoadXml(name, xml));
    }
    EXPECT_FALSE(FileExists(dir / "x.xml"));
    EXPECT_FALSE(FileExists(dir / "abs.xml"));
    EXPECT_FALSE(FileExists(dir / "plugins/a"));
    // The file outside the folder is unchanged.
    EXPECT_EQ(ReadFile(dir / "secret.xml"), "<s/>");
    // Two dots inside a name are allowed; only path steps are refused.
    EXPECT_TRUE(CPluginList::IsPlainFileName("ok..name.xml"));
}

TEST_F(PluginListTest, PagesMayKeepOnlyDataFilesNeverWhatTheClientOpens) {
    // The configuration page and the plug-ins' scripts are opened by the client; a page that
    // could write one could have it opened with the client's trust.
    WriteFile(dir / "plugins/config.htm", "<p>mine</p>");
    // Only names that end exactly in ".xml", in any case, with something before it count as data
    // names.
    const std::vector<std::pair<std::string, bool>> names = {
        {"data.xml", true},
        {"Settings.XML", true},
        {"ok..name.xml", true},
        {"config.htm", false},
        {"config.html", false},
        {"page.HTM", false},
        {"example.js", false},
        {"page.xhtml", false},
        {"data.xml.htm", false},
        {"data.xml ", false},
        {".xml", false},
        {"xml", false},
        {"data", false},
    };
    for (const auto& [name, data] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CPluginList::IsDataFileName(name), data);
        // The stored text is XHTML with a script, yet SaveXml and LoadXml succeed for every data
        // name and fail for every other name.
        EXPECT_EQ(list.SaveXml(name, "<html xmlns='http://www.w3.org/1999/xhtml'><script>x()</script></html>"), data);
        std::string xml;
        EXPECT_EQ(list.LoadXml(name, xml), data);
    }
    // The config page that was already there is untouched after the refused writes.
    EXPECT_EQ(ReadFile(dir / "plugins/config.htm"), "<p>mine</p>");
    for (const char* written : {"config.html", "page.HTM", "example.js", "page.xhtml", "data.xml.htm", ".xml"})
        EXPECT_FALSE(FileExists(dir / (std::string("plugins/") + written))) << written;
}

TEST_F(PluginListTest, ConfigPageIsItsTextOrEmpty) {
    // With no config page present, the text is empty.
    EXPECT_EQ(list.ConfigText(), "");
    WriteFile(dir / "plugins/config.htm", "<html>\xcf\xf0\xe8</html>");
    // The bytes come back exactly as stored, without any conversion.
    EXPECT_EQ(list.ConfigText(), "<html>\xcf\xf0\xe8</html>");
}

}  // namespace
}  // namespace qv
