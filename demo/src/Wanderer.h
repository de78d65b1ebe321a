#pragma once
// "Странник", the demo's restless character: every look at his short info finds him one step
// further along: out of the game, then in the warriors' hall, then in the market square, then
// in a battle, then out again. A tracked-characters list that watches him sees him enter the
// game, change rooms and start a battle on successive refreshes. Texts are Windows-1251.

#include <atomic>
#include <string>

namespace qvdemo {

class Wanderer {
public:
    static const std::string& Login();
    // The short info text of the next step.
    std::string NextShortInfo(const std::string& cityHost, const std::string& cityCaption);
    // The step the next look shows (0 out of the game ... 3 in a battle).
    int Step() const { return static_cast<int>(looks_.load() % 4); }

private:
    std::atomic<unsigned> looks_{0};
};

}  // namespace qvdemo
