/*
 * Counts hit points up on a timer. Start reads the maximum and starting HP from the edits and arms
 * the timer; each Tick adds a share of the maximum, updates the value, time and bar state and
 * raises notices; the run ends at the maximum or on Stop. Every change ends in Changed, so the
 * window redraws through onChanged.
 */
#include "battles/CRecoveryTimer.h"

#include <cmath>
#include <cstdio>

#include "core/Timer.h"
#include "model/GameSession.h"
#include "model/INoticeSink.h"
#include "core/text/TextNumbers.h"

namespace qv {

namespace {

// Non-finite values become 0 instead of going to lround.
long Round(double v) { return std::isfinite(v) ? std::lround(v) : 0; }

}  // namespace

CRecoveryTimer::CRecoveryTimer(TimerFactory& timers)
    : timer_(timers.CreateTimer()), button_("Включить") {
    timer_->SetCallback([this] { Tick(); });
}

CRecoveryTimer::~CRecoveryTimer() = default;

bool CRecoveryTimer::Running() const { return timer_->IsActive(); }

uint32_t CRecoveryTimer::BarColour() const {
    if (fraction_ < 0.3) return 0x0000FF;
    if (fraction_ < 0.601) return 0x00E1FF;
    return 0x00E100;
}

int CRecoveryTimer::BarFillWidth(int width) const {
    return static_cast<int>(Round(fraction_ * width));
}

std::string CRecoveryTimer::BarText() const { return std::to_string(Round(fraction_ * 100)); }

void CRecoveryTimer::Changed() {
    if (onChanged) onChanged();
}

void CRecoveryTimer::ShowValue(double current) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%ld/%ld", Round(current), Round(maxHp));
    value_ = buf;
}

void CRecoveryTimer::ShowRemaining() {
    // This is the seconds a recovery from zero takes. Each tick adds speed/100000 of the maximum,
    // so a full recovery needs 100000/speed ticks of IntervalMs ms. The defaults, 1200 ms and
    // speed 100, give 1200 s, shown as "20 м. 00 с.".
    const long full = Round(IntervalMs() * 100.0 / speed);
    const double done = maxHp > 0 ? currentHp / maxHp : 0;
    // The share already recovered is taken off: half of 1200 s leaves 600 s. An overshoot past the
    // maximum clamps to 0.
    long left = Round(static_cast<double>(full) - done * static_cast<double>(full));
    if (left < 0) left = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02ld м. %02ld с.", left / 60, left % 60);
    time_ = buf;
}

void CRecoveryTimer::Toggle() {
    if (Running())
        Stop();
    else
        Start();
}

void CRecoveryTimer::Start() {
    button_ = "Выключить";
    maxHp = TextNumbers::ReadDecimal(Edit1, 0);
    startHp = TextNumbers::ReadDecimal(Edit2, 0);
    if (speed == 0) speed = 100;
    currentHp = startHp;
    // Clearing both flags lets each notice fire once again in this run.
    notifiedPercent = notifiedHp = false;
    // An interval below one tenth would make the timer fire without pause.
    if (tickTenths < 1) tickTenths = 12;
    timer_->Start(IntervalMs());
    // A maximum of 0 shows an empty bar; the first tick then ends the run.
    fraction_ = maxHp > 0 ? currentHp / maxHp : 0;
    ShowValue(currentHp);
    ShowRemaining();
    Changed();
}

void CRecoveryTimer::Stop() {
    button_ = "Включить";
    fraction_ = 0;
    ShowValue(startHp);
    timer_->Stop();
    Changed();
}

void CRecoveryTimer::Tick() {
    // At speed 100 and a maximum of 21 this adds 0.021 HP per tick, a tenth of a percent.
    currentHp += maxHp * 0.01 * speed * 0.001;
    ShowValue(currentHp);
    ShowRemaining();
    fraction_ = maxHp > 0 ? currentHp / maxHp : 0;

    int threshold = 0;
    // A notice fires only when the rounded value equals the threshold exactly, and only once per
    // run through its flag.
    if (Ch1 && !notifiedPercent && TextNumbers::StrictInt(Edit3, threshold) &&
        Round(fraction_ * 100) == threshold) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "Жизнь восстановлена\r\nдо %d%%", threshold);
        ShowNotice(buf);
        notifiedPercent = true;
    }
    if (Ch2 && !notifiedHp && TextNumbers::StrictInt(Edit4, threshold) &&
        Round(currentHp) == threshold) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "Жизнь восстановлена\r\nдо %d%s", threshold, " HP");
        ShowNotice(buf);
        notifiedHp = true;
    }
    // The value shows max/max rather than the overshoot, and stopping the timer makes Running
    // false.
    if (currentHp >= maxHp) {
        button_ = "Включить";
        char buf[64];
        std::snprintf(buf, sizeof buf, "%ld/%ld", Round(maxHp), Round(maxHp));
        value_ = buf;
        timer_->Stop();
        ShowNotice("Восстановление жизни\r\nзакончено");
    }
    Changed();
}

bool CRecoveryTimer::HasGameData(const GameSession& session) { return session.hpMax > 0; }

void CRecoveryTimer::TakeDataFromGame(const GameSession& session) {
    const bool running = Running();
    startHp = session.hpShown;
    maxHp = HasGameData(session) ? session.hpMax : session.hp;
    speed = session.hpArg3;
    tickTenths = session.hpArg4;
    if (speed < 1) speed = 100;
    // Start reads Edit1 and Edit2 back, so they must hold the game's values before the restart
    // below.
    Edit1 = std::to_string(Round(maxHp));
    Edit2 = std::to_string(Round(startHp));
    // A running count starts again from the new values; a stopped one shows at once what the
    // count from them would take.
    if (running) return Start();
    currentHp = startHp;
    ShowValue(startHp);
    ShowRemaining();
    Changed();
}

}  // namespace qv
