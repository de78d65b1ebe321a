#include "model/GameSession.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace qv {
namespace {

// Pages may send anything; a value beyond an int is clamped rather than left undefined.
int Rounded(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::round(v), double(INT_MIN), double(INT_MAX)));
}

}  // namespace

void GameSession::UpdateHp(double now, double max, double speed, double tick) {
    hp = Rounded(now);
    hpMax = Rounded(max);
    hpShown = std::min(now, max);
    hpArg3 = Rounded(speed);
    hpArg4 = Rounded(tick);
}

void GameSession::UpdateMana(double now, double /*max*/, double speed, double tick) {
    mana = Rounded(now);
    manaShown = now;
    manaArg3 = Rounded(speed);
    manaArg4 = Rounded(tick);
}

}  // namespace qv
