/*
 * Routes between places of the navigation tree: Build climbs from both ends to their nearest
 * shared place and makes back steps going up and path steps going down. Start loads such a list,
 * Next hands it out in order, and running out or Stop clears it.
 */
#include "model/CNavigatorRoute.h"

#include <algorithm>

namespace qv {

namespace {

// fraction is asked once per step, so each step gets its own rnd text; a node without page is
// stepped on main.pl.
std::string Step(pugi::xml_node node, const char* valueAttribute, const std::function<std::string()>& fraction) {
    std::string page = node.attribute("page").as_string();
    if (page.empty()) page = "main.pl";
    return page + "?rnd=" + fraction() + "&path=" + node.attribute(valueAttribute).as_string();
}

// The place itself and the places above it, nearest first.
std::vector<pugi::xml_node> PlacesUp(pugi::xml_node node) {
    std::vector<pugi::xml_node> chain;
    // The climb ends at the first ancestor that is not a place, so unnamed grouping elements cut
    // the chain.
    for (; CNavigatorRoute::IsPlace(node); node = node.parent()) chain.push_back(node);
    return chain;
}

}  // namespace

bool CNavigatorRoute::IsPlace(pugi::xml_node node) {
    return node.type() == pugi::node_element && *node.attribute("name").as_string() != 0;
}

pugi::xml_node CNavigatorRoute::FindPlace(pugi::xml_node root, const std::string& roomText) {
    if (roomText.empty()) return {};
    return root.find_node([&](pugi::xml_node n) {
        if (!IsPlace(n)) return false;
        const std::string name = n.attribute("name").as_string();
        // With name "Hall", "Hall (7)" passes the prefix test; the length check keeps the
        // two-character compare inside roomText.
        return roomText == name || (roomText.size() > name.size() + 1 && roomText.compare(0, name.size(), name) == 0 &&
                                    roomText.compare(name.size(), 2, " (") == 0);
    });
}

std::vector<std::string> CNavigatorRoute::Build(pugi::xml_node from, pugi::xml_node to,
                                                const std::function<std::string()>& fraction) {
    if (!IsPlace(from) || !IsPlace(to) || from == to) return {};
    const std::vector<pugi::xml_node> up = PlacesUp(from), down = PlacesUp(to);
    // The nearest place both chains share; without one the places are not joined.
    size_t i = 0, j = 0;
    bool joined = false;
    for (i = 0; i < up.size() && !joined; ++i) {
        const auto it = std::find(down.begin(), down.end(), up[i]);
        if (it != down.end()) {
            j = static_cast<size_t>(it - down.begin());
            joined = true;
        }
    }
    if (!joined) return {};
    // The loop has already stepped past the match, so i - 1 is its index in up: with A and B both
    // under R, up = [A, R], down = [B, R], i = 2 and j = 1, giving A's back step and then B's path
    // step.
    const size_t upSteps = i - 1;  // places left before the shared one
    std::vector<std::string> steps;
    for (size_t k = 0; k < upSteps; ++k) steps.push_back(Step(up[k], "back", fraction));
    for (size_t k = j; k-- > 0;) steps.push_back(Step(down[k], "path", fraction));
    return steps;
}

void CNavigatorRoute::Start(std::vector<std::string> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    active_ = !steps_.empty();
}

bool CNavigatorRoute::Next(std::string& address) {
    if (!active_ || next_ >= steps_.size()) {
        Stop();
        return false;
    }
    address = steps_[next_++];
    return true;
}

void CNavigatorRoute::Stop() {
    active_ = false;
    steps_.clear();
    next_ = 0;
}

}  // namespace qv
