#pragma once
// The program's own links (the section `links` of inf/users.xml) as the links editor changes
// them: `link` elements with caption, path and IsFolder ("True" for a folder, whose links are
// its children), read back by the side panel. Every change goes straight into the document.

#include <string>
#include <vector>

#include <pugixml.hpp>

namespace qv {

class CLinkTree {
public:
    // What the tree holds, for reading it back whole.
    struct Item {
        std::string caption;
        std::string path;
        bool folder = false;
        std::vector<Item> children;
        bool operator==(const Item&) const = default;
    };

    explicit CLinkTree(pugi::xml_node links) : root_(links) {}

    pugi::xml_node Root() const { return root_; }

    // Read as the side panel reads it: "True", or anything pugixml takes as true.
    static bool IsFolder(pugi::xml_node item);
    static std::string Caption(pugi::xml_node item) { return item.attribute("caption").value(); }
    static std::string Path(pugi::xml_node item) { return item.attribute("path").value(); }
    // Surrounding blanks go; an address without a scheme gets "http://" (the browser would
    // otherwise take "example.com" as a search). An empty address stays empty.
    static std::string NormalizeAddress(const std::string& address);

    // The items of a folder (or of the root), in order.
    std::vector<pugi::xml_node> Children(pugi::xml_node folder) const;
    std::vector<Item> Read() const;
    // The root itself or an item inside it.
    bool Contains(pugi::xml_node node) const;

    // A new link at the end of the folder (the root when folder is empty or not a folder of
    // this tree). An empty caption takes the address; with both empty nothing is added and the
    // result is empty.
    pugi::xml_node AddLink(pugi::xml_node folder, const std::string& caption, const std::string& address);
    // A new folder at the end of the folder; refused (empty result) without a caption.
    pugi::xml_node AddFolder(pugi::xml_node folder, const std::string& caption);

    // Refused (false, nothing changed) for an empty caption or an item not in this tree.
    bool Rename(pugi::xml_node item, const std::string& caption);
    // Links only; the address is normalized and may be empty (a link still being filled in).
    bool SetAddress(pugi::xml_node item, const std::string& address);
    // The item, and for a folder all it holds.
    bool Remove(pugi::xml_node item);
    // One place up or down among its siblings; false at the end or when not in this tree.
    bool MoveUp(pugi::xml_node item);
    bool MoveDown(pugi::xml_node item);
    // Into a folder (the root when folder is empty or not a folder of this tree), before the
    // item `before` there, or at its end when `before` is not one of its items. A folder cannot
    // go into itself or into a folder it holds.
    bool MoveTo(pugi::xml_node item, pugi::xml_node folder, pugi::xml_node before = {});

private:
    bool IsItem(pugi::xml_node node) const { return node != root_ && Contains(node); }
    pugi::xml_node Target(pugi::xml_node folder) const;
    pugi::xml_node Append(pugi::xml_node folder, const std::string& caption, const std::string& path, bool isFolder);
    std::vector<Item> ReadFolder(pugi::xml_node folder) const;

    pugi::xml_node root_;
};

}  // namespace qv
