#pragma once
// The rules that sort the online list (the `item` children of settings/OnlineList) as the
// settings dialog edits them: an "available" list and an "applied" list in the order the rules
// apply, moves between them, the order toggle, and the positions written back.

#include <string>
#include <vector>

#include <pugixml.hpp>

namespace qv {

class CSortRules {
public:
    // The shown text of an order: non-zero = ascending.
    static const char* OrderText(int order);

    // Every item with a caption: enabled ones into Applied (sorted by position), the rest into
    // Available, in document order.
    void Load(pugi::xml_node onlineList);

    const std::vector<pugi::xml_node>& Available() const { return available_; }
    const std::vector<pugi::xml_node>& Applied() const { return applied_; }

    // ">": the available rule at index goes to the end of Applied, enabled, position = its
    // new place. False when index is out of range.
    bool Apply(int index);
    // ">>": every available rule goes to Applied, each with position = its place in Available.
    void ApplyAll();
    // "<" and "<<": back to Available, enabled false.
    bool Remove(int index);
    void RemoveAll();
    // A click on an applied rule: order non-zero -> 0, 0 -> 1.
    bool ToggleOrder(int index);
    // When the dialog hides: every applied rule's position = its place in Applied.
    void WritePositions();

    static std::string Caption(pugi::xml_node rule);
    static int Order(pugi::xml_node rule);

private:
    std::vector<pugi::xml_node> available_;
    std::vector<pugi::xml_node> applied_;
};

}  // namespace qv
