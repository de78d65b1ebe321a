#pragma once
// The navigator's route through the game's places (inf/navigation.xml). Every element with a
// `name` is a place; an element's place children are reached from it, each with "&path=" + the
// child's `path`, and the child goes back up with "&path=" + its `back`. A step is made on the
// game page of the place whose edge it crosses (`page`, "main.pl" when missing). Elements
// without a name only group places (a city, say: `city`); a route never crosses them.
//
// Texts are as the document holds them (UTF-8); addresses are relative game addresses.

#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace qv {

class CNavigatorRoute {
public:
    // The place the character stands in: the first place whose name is the room text, or whose
    // name is followed in it by " (" (the game adds the number of people, "Зал воинов (7)").
    static pugi::xml_node FindPlace(pugi::xml_node root, const std::string& roomText);
    static bool IsPlace(pugi::xml_node node);

    // The step addresses from one place to another, in order; empty when they are the same
    // place or no route joins them. fraction gives the text after "?rnd=" of each step.
    static std::vector<std::string> Build(pugi::xml_node from, pugi::xml_node to,
                                          const std::function<std::string()>& fraction);

    // Following a route: Start replaces it; Next gives the next step's address (false when none
    // is left, which also ends the route).
    void Start(std::vector<std::string> steps);
    bool Next(std::string& address);
    void Stop();
    bool Active() const { return active_; }
    int Remaining() const { return static_cast<int>(steps_.size() - next_); }

private:
    std::vector<std::string> steps_;
    size_t next_ = 0;
    bool active_ = false;
};

}  // namespace qv
