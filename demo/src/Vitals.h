#pragma once
// What changes in a character during an evening: hit points, mana and experience. Battles
// take hit points and mana and give experience; elixirs give some back. The pages draw the
// values and report them to the game's top window (setHP, setMana) as the game does.

#include <cstdint>
#include <ctime>
#include <map>
#include <string>

namespace qvdemo {

class Vitals {
public:
    struct State {
        int hp = 0, hpMax = 0;
        int mana = 0, manaMax = 0;
        long long experience = 0;
    };
    struct Fight {
        std::string id;  // the battle's log id: Unix seconds, a point, a serial number
        int hpBefore = 0, hpAfter = 0, damage = 0, experience = 0;
        std::string foe;
    };
    // An elixir drunk: what it gave and how long its effect lasts (0: no lasting effect).
    struct Drink {
        bool known = false;
        std::string name;  // Windows-1251
        int minutes = 0;
    };

    // The state of a character of hpMax hit points, made full on first use.
    State& Of(const std::string& login, int hpMax);
    // A won battle against foe at time now: the log id comes from now, the character loses
    // hit points and mana (never below 1 hit point and 0 mana) and gains experience.
    Fight Win(const std::string& login, int hpMax, const std::string& foe, std::time_t now);
    // Drinks the elixir of the picture name img.
    Drink Use(const std::string& login, int hpMax, const std::string& img);

private:
    std::map<std::string, State> states_;
    std::uint32_t serial_ = 0;
};

}  // namespace qvdemo
