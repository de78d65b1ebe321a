/*
 * Tests CLinkTree, which edits a links section of a pugixml document in place. The section holds
 * link elements with caption, path and IsFolder attributes, and folders nest further link
 * elements. The fixture loads the section with comments kept, so tests can check that non-element
 * nodes are skipped when listing and preserved when editing. Every edit takes a node that must be
 * an item of this tree and refuses the root, nodes from other documents, null nodes and children
 * hidden under a link. Several tables run their cases in sequence on one tree, so each expected
 * state depends on the rows before it.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/CLinkTree.h"

namespace qv {
namespace {

using Item = CLinkTree::Item;

Item Link(const std::string& caption, const std::string& path) { return Item{caption, path, false, {}}; }
// A folder's path is always empty in the expected values, matching how the tree reads folders.
Item Folder(const std::string& caption, std::vector<Item> children) { return Item{caption, "", true, std::move(children)}; }

// "caption" for links, "caption[...]" for folders, siblings separated by ", ".
std::string Shape(const std::vector<Item>& items) {
    std::string out;
    for (const Item& i : items) {
        if (!out.empty()) out += ", ";
        // Recursion gives the bracketed nesting, for example "Форумы[Общий, Кланы[Свет]]" for a
        // folder holding a link and a subfolder.
        out += i.folder ? i.caption + "[" + Shape(i.children) + "]" : i.caption;
    }
    return out;
}

// Raw format prints without indentation or newlines, so whole strings, including attribute order,
// can be compared exactly.
std::string Xml(pugi::xml_node n) {
    std::ostringstream os;
    n.print(os, "", pugi::format_raw);
    return os.str();
}

// A links section as the data file holds it: a folder inside a folder, a comment between items.
class LinkTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // parse_comments keeps the comment node; without it the comment tests would pass without
        // testing anything.
        ASSERT_TRUE(doc.load_string(
            "<links>"
            "<link caption='Игра' path='http://game.example/' IsFolder='False'/>"
            "<!-- kept -->"
            "<link caption='Форумы' path='' IsFolder='True'>"
            "<link caption='Общий' path='http://forum.example/1' IsFolder='False'/>"
            "<link caption='Кланы' path='' IsFolder='True'>"
            "<link caption='Свет' path='http://light.example/' IsFolder='False'/>"
            "</link>"
            "</link>"
            "<link caption='Почта' path='http://mail.example/' IsFolder='False'/>"
            "</links>",
            pugi::parse_default | pugi::parse_comments));
        links = doc.child("links");
        // The tree member starts on a null node and is rebuilt here once links points into the
        // loaded document.
        tree = CLinkTree(links);
    }
    // Children skips the comment, so Top(1) is the Форумы folder even though the comment comes
    // right before it.
    pugi::xml_node Top(int i) { return tree.Children(links)[i]; }
    pugi::xml_node Forums() { return Top(1); }
    pugi::xml_node Clans() { return tree.Children(Forums())[1]; }

    pugi::xml_document doc;
    pugi::xml_node links;
    CLinkTree tree{pugi::xml_node()};
};

TEST(LinkTreeAddress, SchemeAddedOnlyWhereMissing) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"game.example", "http://game.example"},
        {"  game.example/inf.pl?login=Вася \t", "http://game.example/inf.pl?login=Вася"},
        {"http://game.example/", "http://game.example/"},
        {"HTTPS://game.example/", "HTTPS://game.example/"},
        {"ftp://files.example/a", "ftp://files.example/a"},
        {"svn+ssh://host/x", "svn+ssh://host/x"},
        {"localhost:8080/x", "http://localhost:8080/x"},
        {"about:blank", "about:blank"},
        {"javascript:void(0)", "javascript:void(0)"},
        {"mailto:a@b.example", "mailto:a@b.example"},
        {"file:///home/user/a.html", "file:///home/user/a.html"},
        {"1x://host", "http://1x://host"},
        {"://host", "http://://host"},
    };
    for (const auto& c : cases) EXPECT_EQ(CLinkTree::NormalizeAddress(c.in), c.out) << "in: '" << c.in << "'";
}

// The side panel: strcmp(IsFolder, "True") == 0 || as_bool().
TEST(LinkTreeFolderFlag, ReadAsTheSidePanelReadsIt) {
    // pugixml's as_bool is true when the first character is 1, t, T, y or Y, so 'true', '1' and
    // 'yes' read as folders; an empty or missing attribute reads as a link.
    const struct {
        const char* xml;
        bool folder;
    } cases[] = {
        {"<link IsFolder='True'/>", true},  {"<link IsFolder='true'/>", true}, {"<link IsFolder='1'/>", true},
        {"<link IsFolder='yes'/>", true},   {"<link IsFolder='False'/>", false}, {"<link IsFolder='0'/>", false},
        {"<link IsFolder=''/>", false},     {"<link/>", false},
    };
    for (const auto& c : cases) {
        pugi::xml_document d;
        ASSERT_TRUE(d.load_string(c.xml));
        EXPECT_EQ(CLinkTree::IsFolder(d.first_child()), c.folder) << c.xml;
    }
}

TEST_F(LinkTreeTest, ReadsNestedFoldersAndSkipsNonElements) {
    const std::vector<Item> expected{
        Link("Игра", "http://game.example/"),
        Folder("Форумы", {Link("Общий", "http://forum.example/1"), Folder("Кланы", {Link("Свет", "http://light.example/")})}),
        Link("Почта", "http://mail.example/"),
    };
    // The comment between Игра and Форумы does not appear, and the nested Кланы folder is read
    // with its own child.
    EXPECT_EQ(tree.Read(), expected);
}

TEST_F(LinkTreeTest, AddedItemsCarryExactlyTheAttributesThePanelReads) {
    // The caption " Тьма " is trimmed and the address gets a scheme; the folder is written with an
    // explicit empty path and IsFolder True.
    pugi::xml_node link = tree.AddLink(Clans(), " Тьма ", "dark.example/");
    pugi::xml_node folder = tree.AddFolder(links, "Справка");
    ASSERT_TRUE(link && folder);
    EXPECT_EQ(Xml(link), "<link caption=\"Тьма\" path=\"http://dark.example/\" IsFolder=\"False\"/>");
    EXPECT_EQ(Xml(folder), "<link caption=\"Справка\" path=\"\" IsFolder=\"True\"/>");
    EXPECT_EQ(link.parent(), Clans());
    EXPECT_EQ(folder.parent(), links);
    EXPECT_TRUE(CLinkTree::IsFolder(folder));
    EXPECT_FALSE(CLinkTree::IsFolder(link));
}

TEST_F(LinkTreeTest, AddGoesIntoTheFolderGivenElseTheRoot) {
    pugi::xml_document other;
    pugi::xml_node foreign = other.append_child("link");
    foreign.append_attribute("IsFolder") = "True";
    const struct {
        const char* name;
        pugi::xml_node folder;
        pugi::xml_node expectedParent;
    } cases[] = {
        {"no folder", pugi::xml_node(), links},
        {"the root", links, links},
        {"a folder", Forums(), Forums()},
        {"a nested folder", Clans(), Clans()},
        {"a link", Top(0), links},
        {"another document", foreign, links},
    };
    for (const auto& c : cases) {
        pugi::xml_node added = tree.AddLink(c.folder, c.name, "x.example");
        ASSERT_TRUE(added) << c.name;
        EXPECT_EQ(added.parent(), c.expectedParent) << c.name;
        EXPECT_EQ(added.parent().last_child(), added) << c.name << ": at the end";
        pugi::xml_node sub = tree.AddFolder(c.folder, c.name);
        EXPECT_EQ(sub.parent(), c.expectedParent) << c.name;
    }
    EXPECT_FALSE(foreign.first_child());
}

TEST_F(LinkTreeTest, EmptyCaptionTakesTheAddressAndNothingIsRefused) {
    const struct {
        const char* caption;
        const char* address;
        const char* storedCaption;  // nullptr: refused
        const char* storedPath;
    } cases[] = {
        {"", "game.example", "http://game.example", "http://game.example"},
        {"  ", "https://a.example/", "https://a.example/", "https://a.example/"},
        {"Без адреса", "", "Без адреса", ""},
        {"", "", nullptr, nullptr},
        {" \t", "  ", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const size_t before = tree.Children(links).size();
        pugi::xml_node added = tree.AddLink(links, c.caption, c.address);
        if (!c.storedCaption) {
            EXPECT_FALSE(added) << "'" << c.caption << "' '" << c.address << "'";
            EXPECT_EQ(tree.Children(links).size(), before);
            continue;
        }
        ASSERT_TRUE(added);
        EXPECT_EQ(CLinkTree::Caption(added), c.storedCaption);
        EXPECT_EQ(CLinkTree::Path(added), c.storedPath);
    }
    EXPECT_FALSE(tree.AddFolder(links, "  "));
    EXPECT_FALSE(CLinkTree(pugi::xml_node()).AddLink(pugi::xml_node(), "a", "b"));
}

TEST_F(LinkTreeTest, RenameAndChangeAddress) {
    pugi::xml_node game = Top(0);
    // Rename trims the caption and refuses a blank one, keeping the old caption. SetAddress
    // normalises the address and accepts an empty one. On a folder, SetAddress returns false and
    // leaves the path empty.
    EXPECT_TRUE(tree.Rename(game, " Бойцовский клуб "));
    EXPECT_EQ(CLinkTree::Caption(game), "Бойцовский клуб");
    EXPECT_FALSE(tree.Rename(game, "   "));
    EXPECT_EQ(CLinkTree::Caption(game), "Бойцовский клуб");

    EXPECT_TRUE(tree.SetAddress(game, "other.example/x"));
    EXPECT_EQ(CLinkTree::Path(game), "http://other.example/x");
    EXPECT_TRUE(tree.SetAddress(game, ""));
    EXPECT_EQ(CLinkTree::Path(game), "");

    EXPECT_TRUE(tree.Rename(Clans(), "Альянсы"));
    EXPECT_EQ(CLinkTree::Caption(Clans()), "Альянсы");
    EXPECT_FALSE(tree.SetAddress(Clans(), "a.example"));
    EXPECT_EQ(CLinkTree::Path(Clans()), "");

    // Not an item of this tree: the root, another document, a child hidden below a link.
    pugi::xml_document other;
    pugi::xml_node foreign = other.append_child("link");
    pugi::xml_node hidden = game.append_child("link");
    // Each of the five edits must return false for the root, a foreign node, a child under a link
    // and a null node, and must leave all of them unchanged.
    for (pugi::xml_node n : {links, foreign, hidden, pugi::xml_node()}) {
        EXPECT_FALSE(tree.Rename(n, "x"));
        EXPECT_FALSE(tree.SetAddress(n, "x"));
        EXPECT_FALSE(tree.Remove(n));
        EXPECT_FALSE(tree.MoveUp(n));
        EXPECT_FALSE(tree.MoveDown(n));
    }
    EXPECT_FALSE(foreign.attribute("caption"));
}

TEST_F(LinkTreeTest, AddressIsWrittenWhereAnOldItemHadNone) {
    ASSERT_TRUE(doc.load_string("<links><link caption='Старая'/></links>"));
    links = doc.child("links");
    tree = CLinkTree(links);
    ASSERT_TRUE(tree.SetAddress(Top(0), "old.example"));
    // A missing path attribute is appended after the caption; no IsFolder attribute is added to
    // the old item.
    EXPECT_EQ(Xml(Top(0)), "<link caption=\"Старая\" path=\"http://old.example\"/>");
}

TEST_F(LinkTreeTest, RemoveTakesAFolderWithAllItHolds) {
    pugi::xml_node light = tree.Children(Clans())[0];
    ASSERT_TRUE(tree.Remove(light));
    EXPECT_TRUE(tree.Children(Clans()).empty());
    // Removing a folder removes everything nested in it, while the comment beside the items
    // remains.
    ASSERT_TRUE(tree.Remove(Forums()));
    EXPECT_EQ(tree.Read(), (std::vector<Item>{Link("Игра", "http://game.example/"), Link("Почта", "http://mail.example/")}));
    EXPECT_NE(Xml(links).find("<!-- kept -->"), std::string::npos);
}

TEST_F(LinkTreeTest, MoveUpAndDownAmongSiblings) {
    auto captions = [this](pugi::xml_node folder) {
        std::vector<std::string> out;
        for (pugi::xml_node c : tree.Children(folder)) out.push_back(CLinkTree::Caption(c));
        return out;
    };
    using V = std::vector<std::string>;
    const struct {
        const char* step;
        bool up;
        const char* which;  // caption of a top-level item
        bool moved;
        V after;
    } cases[] = {
        {"first up", true, "Игра", false, V{"Игра", "Форумы", "Почта"}},
        {"last down", false, "Почта", false, V{"Игра", "Форумы", "Почта"}},
        {"over a comment", false, "Игра", true, V{"Форумы", "Игра", "Почта"}},
        {"down to the end", false, "Игра", true, V{"Форумы", "Почта", "Игра"}},
        {"a folder up", true, "Почта", true, V{"Почта", "Форумы", "Игра"}},
        {"back", true, "Игра", true, V{"Почта", "Игра", "Форумы"}},
    };
    for (const auto& c : cases) {
        pugi::xml_node n = links.find_child_by_attribute("caption", c.which);
        EXPECT_EQ(c.up ? tree.MoveUp(n) : tree.MoveDown(n), c.moved) << c.step;
        EXPECT_EQ(captions(links), c.after) << c.step;
    }
    // Inside a folder, and a folder keeps its contents when it moves.
    pugi::xml_node forums = links.find_child_by_attribute("caption", "Форумы");
    pugi::xml_node clans = forums.find_child_by_attribute("caption", "Кланы");
    // Кланы moves above Общий inside its folder and keeps its own child Свет; moving it up again
    // fails because it is now first.
    EXPECT_TRUE(tree.MoveUp(clans));
    EXPECT_EQ(captions(forums), (V{"Кланы", "Общий"}));
    EXPECT_FALSE(tree.MoveUp(clans));
    EXPECT_EQ(captions(clans), V{"Свет"});
}

TEST_F(LinkTreeTest, MoveIntoFoldersAndOutOfThem) {
    auto at = [this](const char* caption) {
        // Finds an item by caption at any depth, so rows can name nodes after earlier moves have
        // changed their places.
        return links.select_node((std::string(".//link[@caption='") + caption + "']").c_str()).node();
    };
    ASSERT_EQ(Shape(tree.Read()), "Игра, Форумы[Общий, Кланы[Свет]], Почта");
    const struct {
        const char* step;
        const char* item;
        const char* folder;  // nullptr: the root
        const char* before;  // nullptr: at the end
        bool moved;
        const char* shape;
    } cases[] = {
        {"into a folder's end", "Игра", "Форумы", nullptr, true, "Форумы[Общий, Кланы[Свет], Игра], Почта"},
        {"before an item of a nested folder", "Почта", "Кланы", "Свет", true, "Форумы[Общий, Кланы[Почта, Свет], Игра]"},
        {"out to the root, first", "Свет", nullptr, "Форумы", true, "Свет, Форумы[Общий, Кланы[Почта], Игра]"},
        {"a folder into itself", "Форумы", "Форумы", nullptr, false, "Свет, Форумы[Общий, Кланы[Почта], Игра]"},
        {"a folder into one it holds", "Форумы", "Кланы", nullptr, false, "Свет, Форумы[Общий, Кланы[Почта], Игра]"},
        {"before itself", "Общий", "Форумы", "Общий", true, "Свет, Форумы[Общий, Кланы[Почта], Игра]"},
        {"a link is no folder: the root", "Общий", "Свет", nullptr, true, "Свет, Форумы[Кланы[Почта], Игра], Общий"},
        {"before an item elsewhere: the end", "Кланы", nullptr, "Игра", true, "Свет, Форумы[Игра], Общий, Кланы[Почта]"},
    };
    for (const auto& c : cases) {
        const pugi::xml_node folder = c.folder ? at(c.folder) : pugi::xml_node();
        const pugi::xml_node before = c.before ? at(c.before) : pugi::xml_node();
        EXPECT_EQ(tree.MoveTo(at(c.item), folder, before), c.moved) << c.step;
        EXPECT_EQ(Shape(tree.Read()), c.shape) << c.step;
    }
    // The root itself cannot be moved.
    EXPECT_FALSE(tree.MoveTo(links, pugi::xml_node()));
}

}  // namespace
}  // namespace qv
