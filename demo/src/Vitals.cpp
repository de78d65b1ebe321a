/*
 * Keeps hit points, mana and experience per login in a map and gives each login a full state on
 * its first lookup through Of, which Win and Use both go through. Win takes its log id suffix and
 * its varying losses and gains from one serial counter that all characters share.
 */
#include "Vitals.h"

#include <algorithm>

#include "UrlText.h"

namespace qvdemo {

namespace {
constexpr int kManaMax = 120;
}

// try_emplace adds a login only once, so hpMax counts only on the first call.
Vitals::State& Vitals::Of(const std::string& login, int hpMax) {
    auto [it, added] = states_.try_emplace(login);
    if (added) {
        it->second.hp = it->second.hpMax = hpMax;
        it->second.mana = it->second.manaMax = kManaMax;
    }
    return it->second;
}

Vitals::Fight Vitals::Win(const std::string& login, int hpMax, const std::string& foe, std::time_t now) {
    State& s = Of(login, hpMax);
    Fight f;
    ++serial_;
    // With now 1765000000 and serial_ at 1, the id is "1765000000.1001". The suffix always has
    // four digits.
    f.id = std::to_string(static_cast<long long>(now)) + "." + std::to_string(1000 + serial_ % 9000);
    f.foe = foe;
    f.hpBefore = s.hp;
    // A fair fight takes about a third of the character's hit points.
    const int lost = std::max(1, s.hpMax / 3 + static_cast<int>(serial_ % 7) * 3);
    s.hp = std::max(1, s.hp - lost);
    f.hpAfter = s.hp;
    s.mana = std::max(0, s.mana - 20);
    f.damage = 400 + static_cast<int>(serial_ % 5) * 25;
    f.experience = 40 + static_cast<int>(serial_ % 4) * 2;
    s.experience += f.experience;
    return f;
}

Vitals::Drink Vitals::Use(const std::string& login, int hpMax, const std::string& img) {
    State& s = Of(login, hpMax);
    Drink d;
    // An unknown img leaves the state as it was and returns known false.
    if (img == "elixir_str") {
        d = {true, UrlText::ToCp1251("Эликсир силы"), 30};
    } else if (img == "elixir_hp") {
        s.hp = std::min(s.hpMax, s.hp + 60);
        s.mana = std::min(s.manaMax, s.mana + 20);
        d = {true, UrlText::ToCp1251("Зелье здоровья"), 0};
    }
    return d;
}

}  // namespace qvdemo
