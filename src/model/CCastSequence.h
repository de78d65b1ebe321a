#pragma once
// A cast set cast one spell at a time: the first spell at once, each next one 61 seconds after
// a successful cast; a spell that is not in the inventory is reported and skipped at once.
// The sets live in `magicComplect` of the current user, the spells in `magic`.

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "core/Timer.h"

namespace qv {

class CCastSequence {
public:
    static constexpr int kIntervalMs = 61000;

    // user: the current user's element (read at every step, so it follows a new login);
    // run: runs a script (Windows-1251) in the game's page.
    CCastSequence(TimerFactory& timers, std::function<pugi::xml_node()> user,
                  std::function<void(const std::string&)> run);

    // Starts (or replaces) the set of that index on a target (Windows-1251) and casts its first
    // spell.
    void Start(int setIndex, const std::string& target1251);
    // One step; also what the timer runs.
    void Step();

    bool Waiting() const { return magicTimer_->IsActive(); }
    int castSetIndex = -1;
    std::string castTarget;  // Windows-1251
    int castStep = 0;

private:
    std::unique_ptr<Timer> magicTimer_;
    std::function<pugi::xml_node()> user_;
    std::function<void(const std::string&)> run_;
};

}  // namespace qv
