/*
 * Edits and reads a tree of `link` elements in place under one root node. Contains decides
 * membership by walking up through folders only, and every editing method checks that before
 * touching the document. Target routes additions and moves to a folder of this tree, or else to
 * the root. Addresses pass through NormalizeAddress, and captions are trimmed, before anything is
 * written.
 */
#include "core/CLinkTree.h"

#include <strings.h>

#include <cctype>
#include <cstring>

namespace qv {

namespace {

std::string Trim(const std::string& s) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// "name://" with a scheme name of letters, digits, '+', '-', '.'; or one of the schemes that
// have no "//". "localhost:8080" is a host with a port, not a scheme.
bool HasScheme(const std::string& a) {
    // These are matched case-insensitively as prefixes, so "MAILTO:x" counts as having a scheme.
    static const char* const kOpaque[] = {"about:", "javascript:", "mailto:", "file:", "data:"};
    for (const char* s : kOpaque) {
        const size_t n = std::strlen(s);
        if (a.size() >= n && strncasecmp(a.c_str(), s, n) == 0) return true;
    }
    const size_t colon = a.find("://");
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(a[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(a[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// Skips text and comment siblings, so moves trade places with the neighbouring element.
pugi::xml_node PreviousItem(pugi::xml_node n) {
    for (n = n.previous_sibling(); n && n.type() != pugi::node_element; n = n.previous_sibling()) {
    }
    return n;
}

pugi::xml_node NextItem(pugi::xml_node n) {
    for (n = n.next_sibling(); n && n.type() != pugi::node_element; n = n.next_sibling()) {
    }
    return n;
}

}  // namespace

bool CLinkTree::IsFolder(pugi::xml_node item) {
    const pugi::xml_attribute a = item.attribute("IsFolder");
    // True for the exact text "True", or for any value pugixml's as_bool accepts.
    return std::strcmp(a.value(), "True") == 0 || a.as_bool();
}

std::string CLinkTree::NormalizeAddress(const std::string& address) {
    const std::string a = Trim(address);
    if (a.empty() || HasScheme(a)) return a;
    return "http://" + a;
}

std::vector<pugi::xml_node> CLinkTree::Children(pugi::xml_node folder) const {
    std::vector<pugi::xml_node> out;
    if (!Contains(folder)) return out;
    for (pugi::xml_node c : folder.children())
        if (c.type() == pugi::node_element) out.push_back(c);
    return out;
}

std::vector<CLinkTree::Item> CLinkTree::ReadFolder(pugi::xml_node folder) const {
    std::vector<Item> out;
    for (pugi::xml_node c : Children(folder)) {
        // A folder keeps an empty path, and a link keeps no children.
        Item item{Caption(c), {}, IsFolder(c), {}};
        if (item.folder)
            item.children = ReadFolder(c);
        else
            item.path = Path(c);
        out.push_back(std::move(item));
    }
    return out;
}

std::vector<CLinkTree::Item> CLinkTree::Read() const { return ReadFolder(root_); }

bool CLinkTree::Contains(pugi::xml_node node) const {
    if (!root_) return false;
    // Up to the root through folders only: the side panel shows nothing below a link.
    for (pugi::xml_node n = node; n; n = n.parent()) {
        // Each step must be an element whose parent is the root or a folder; a null node, a node
        // under a plain link, or one outside the root reaches a failed check or a null parent and
        // gives false.
        if (n == root_) return true;
        if (n.type() != pugi::node_element) return false;
        const pugi::xml_node up = n.parent();
        if (up != root_ && !IsFolder(up)) return false;
    }
    return false;
}

pugi::xml_node CLinkTree::Target(pugi::xml_node folder) const {
    // A link or a foreign node as the destination falls back to the root.
    if (IsItem(folder) && IsFolder(folder)) return folder;
    return root_;
}

pugi::xml_node CLinkTree::Append(pugi::xml_node folder, const std::string& caption, const std::string& path,
                                 bool isFolder) {
    pugi::xml_node n = Target(folder).append_child("link");
    n.append_attribute("caption") = caption.c_str();
    n.append_attribute("path") = path.c_str();
    // Attributes are written in the order caption, path, IsFolder.
    n.append_attribute("IsFolder") = isFolder ? "True" : "False";
    return n;
}

pugi::xml_node CLinkTree::AddLink(pugi::xml_node folder, const std::string& caption, const std::string& address) {
    const std::string path = NormalizeAddress(address);
    std::string text = Trim(caption);
    if (text.empty()) text = path;
    if (text.empty() || !root_) return {};
    return Append(folder, text, path, false);
}

pugi::xml_node CLinkTree::AddFolder(pugi::xml_node folder, const std::string& caption) {
    const std::string text = Trim(caption);
    if (text.empty() || !root_) return {};
    return Append(folder, text, "", true);
}

bool CLinkTree::Rename(pugi::xml_node item, const std::string& caption) {
    const std::string text = Trim(caption);
    if (text.empty() || !IsItem(item)) return false;
    pugi::xml_attribute a = item.attribute("caption");
    // The caption attribute is created at the front to keep it first among the attributes.
    if (!a) a = item.prepend_attribute("caption");
    a = text.c_str();
    return true;
}

bool CLinkTree::SetAddress(pugi::xml_node item, const std::string& address) {
    if (!IsItem(item) || IsFolder(item)) return false;
    pugi::xml_attribute a = item.attribute("path");
    // When caption is missing too, inserting after a null attribute yields nothing, and the path
    // is appended instead.
    if (!a) a = item.insert_attribute_after("path", item.attribute("caption"));
    if (!a) a = item.append_attribute("path");
    a = NormalizeAddress(address).c_str();
    return true;
}

bool CLinkTree::Remove(pugi::xml_node item) {
    if (!IsItem(item)) return false;
    // Removes the item together with everything below it.
    return item.parent().remove_child(item);
}

bool CLinkTree::MoveUp(pugi::xml_node item) {
    if (!IsItem(item)) return false;
    const pugi::xml_node before = PreviousItem(item);
    // False when no element precedes the item.
    return before && item.parent().insert_move_before(item, before);
}

bool CLinkTree::MoveDown(pugi::xml_node item) {
    if (!IsItem(item)) return false;
    const pugi::xml_node after = NextItem(item);
    return after && item.parent().insert_move_after(item, after);
}

bool CLinkTree::MoveTo(pugi::xml_node item, pugi::xml_node folder, pugi::xml_node before) {
    if (!IsItem(item)) return false;
    pugi::xml_node to = Target(folder);
    // Refuses when the destination is the item itself or lies inside it, which would cut the
    // subtree loose.
    for (pugi::xml_node n = to; n; n = n.parent())
        if (n == item) return false;
    // Placing an item before itself changes nothing and counts as success.
    if (before == item) return true;
    // Only an element child of the destination serves as an anchor; any other `before` appends the
    // item at the end.
    if (before && before.parent() == to && before.type() == pugi::node_element)
        return !to.insert_move_before(item, before).empty();
    return !to.append_move(item).empty();
}

}  // namespace qv
