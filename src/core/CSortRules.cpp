/*
 * Sorts the online list's `item` nodes into an available and an applied list. Load must run first,
 * and every later move writes `enabled`, `position` or `order` straight into those nodes, so the
 * document has to outlive the lists.
 */
#include "core/CSortRules.h"

#include <algorithm>
#include <cctype>

namespace qv {

const char* CSortRules::OrderText(int order) { return order != 0 ? "По возрастанию" : "По убыванию"; }

std::string CSortRules::Caption(pugi::xml_node rule) { return rule.attribute("caption").value(); }
int CSortRules::Order(pugi::xml_node rule) { return rule.attribute("order").as_int(0); }

namespace {
// Flags are stored as "True"/"False" (any case) or a number.
bool Flag(pugi::xml_attribute a) {
    std::string v = a.value();
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (v == "true") return true;
    // A missing attribute reads as empty and so counts as false.
    if (v == "false" || v.empty()) return false;
    // Anything else counts by its number: "2" is true, while "0" and "yes" are false.
    return a.as_int(0) != 0;
}
void SetAttr(pugi::xml_node n, const char* name, const char* value) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) a = n.append_attribute(name);
    a.set_value(value);
}
void SetAttr(pugi::xml_node n, const char* name, int value) {
    SetAttr(n, name, std::to_string(value).c_str());
}
}  // namespace

void CSortRules::Load(pugi::xml_node onlineList) {
    available_.clear();
    applied_.clear();
    for (pugi::xml_node item : onlineList.children("item")) {
        if (!item.attribute("caption")) continue;
        (Flag(item.attribute("enabled")) ? applied_ : available_).push_back(item);
    }
    // The sort is stable and a missing position counts as 0, so equal positions keep document
    // order: positions 2, 0 and missing give 0, missing, 2.
    std::stable_sort(applied_.begin(), applied_.end(), [](pugi::xml_node a, pugi::xml_node b) {
        return a.attribute("position").as_int(0) < b.attribute("position").as_int(0);
    });
}

bool CSortRules::Apply(int index) {
    if (index < 0 || index >= static_cast<int>(available_.size())) return false;
    pugi::xml_node rule = available_[static_cast<size_t>(index)];
    available_.erase(available_.begin() + index);
    SetAttr(rule, "enabled", "True");
    // The size before the push is the new last index, so with 3 applied rules this rule gets
    // position 3.
    SetAttr(rule, "position", static_cast<int>(applied_.size()));
    applied_.push_back(rule);
    return true;
}

void CSortRules::ApplyAll() {
    for (size_t i = 0; i < available_.size(); ++i) {
        SetAttr(available_[i], "enabled", "True");
        SetAttr(available_[i], "position", static_cast<int>(i));
        applied_.push_back(available_[i]);
    }
    available_.clear();
}

bool CSortRules::Remove(int index) {
    if (index < 0 || index >= static_cast<int>(applied_.size())) return false;
    pugi::xml_node rule = applied_[static_cast<size_t>(index)];
    applied_.erase(applied_.begin() + index);
    // The old position attribute stays, and the rule joins the end of Available rather than its
    // former place.
    SetAttr(rule, "enabled", "False");
    available_.push_back(rule);
    return true;
}

void CSortRules::RemoveAll() {
    for (pugi::xml_node rule : applied_) {
        SetAttr(rule, "enabled", "False");
        available_.push_back(rule);
    }
    applied_.clear();
}

bool CSortRules::ToggleOrder(int index) {
    if (index < 0 || index >= static_cast<int>(applied_.size())) return false;
    pugi::xml_node rule = applied_[static_cast<size_t>(index)];
    // Any non-zero order, such as 2, becomes 0, and 0 or a missing order becomes 1.
    SetAttr(rule, "order", Order(rule) != 0 ? 0 : 1);
    return true;
}

void CSortRules::WritePositions() {
    // This closes the gaps that removals leave: positions 0, 2, 3 become 0, 1, 2.
    for (size_t i = 0; i < applied_.size(); ++i) SetAttr(applied_[i], "position", static_cast<int>(i));
}

}  // namespace qv
