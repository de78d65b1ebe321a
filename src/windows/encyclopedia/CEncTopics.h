#pragma once
// The encyclopedia's topic table: the 17 top-level topics with their language texts and
// children, and what a click on a node chooses (a page of the page library, an item category,
// a dungeon floor, the dresser). No widgets: the window builds its tree from it.

#include <string>
#include <vector>

namespace qv {

class CEncTopics {
public:
    static constexpr int kTopics = 17;
    static constexpr int kDungeons = 13;
    static constexpr int kDresser = 15;

    struct Child {
        std::string caption;  // UTF-8
        int text = 0;         // language text number, 0 = keep caption
    };
    struct Topic {
        std::string caption;  // the caption before the language texts are applied (UTF-8)
        int text = 0;
        std::vector<Child> children;
    };
    // The table of topics in tree order (the dungeon topic has no children here: they come
    // from the dungeon file).
    static const std::vector<Topic>& Topics();

    struct Choice {
        std::string address;   // full address to navigate to
        std::string category;  // the item category for the items page ("" for other pages)
        bool showLevels = false;
        bool showComplect = false;
    };
    // What a click chooses: top index t, child index v (-1 for none), extra number x (the
    // dungeon of a floor node); separator "?" or "#" of page arguments.
    static Choice Choose(int t, int v, int x, const std::string& separator);
    // The address of the items page ("res://zozi.dll/encitem.htm?all").
    static std::string ItemsPageAddress(const std::string& separator);
};

}  // namespace qv
