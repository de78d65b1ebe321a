#pragma once
// The recovery timer: counts a character's hit points back up at the game's recovery speed,
// tells how long full recovery still takes and raises notices at chosen thresholds. The window
// binds its edits and check boxes to the public fields and redraws from the view state after
// every change (onChanged).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qv {

class Timer;
class TimerFactory;
class GameSession;

class CRecoveryTimer {
public:
    explicit CRecoveryTimer(TimerFactory& timers);
    ~CRecoveryTimer();

    // ---- the window's inputs (UTF-8 texts) ----
    std::string Edit1 = "21";  // maximum HP
    std::string Edit2 = "0";   // current HP
    std::string Edit3 = "90";  // percent threshold
    std::string Edit4 = "10";  // HP threshold
    bool Ch1 = false;          // notify at percent
    bool Ch2 = false;          // notify at HP

    // ---- fields ----
    double maxHp = 21;
    double startHp = 0;
    double currentHp = 0;
    double speed = 100.0;
    int32_t tickTenths = 12;
    bool notifiedPercent = false;
    bool notifiedHp = false;

    // ---- view state ----
    bool Running() const;
    bool EditsEnabled() const { return !Running(); }
    const std::string& ButtonCaption() const { return button_; }  // "Включить"/"Выключить"
    const std::string& ValueText() const { return value_; }       // "cur/max"
    const std::string& TimeText() const { return time_; }         // "MM м. SS с."
    double BarFraction() const { return fraction_; }
    // Bar colour 0xBBGGRR: red below 0.3, orange-yellow below 0.601, green otherwise.
    uint32_t BarColour() const;
    int BarFillWidth(int width) const;
    std::string BarText() const;  // round(f * 100)

    std::function<void()> onChanged;

    // The button: starts when stopped, stops when running.
    void Toggle();
    void Start();
    void Stop();
    // One timer tick (the timer calls it).
    void Tick();
    // Takes hit points, speed and interval from the status values the game reported: the
    // current hit points and the character's maximum (not the current value twice). A running
    // count starts again from the new values.
    void TakeDataFromGame(const GameSession& session);
    // True when the game has reported the character's hit points.
    static bool HasGameData(const GameSession& session);

    int IntervalMs() const { return tickTenths * 100; }

private:
    void ShowValue(double current);
    void ShowRemaining();
    void Changed();

    std::unique_ptr<Timer> timer_;
    std::string button_;
    std::string value_ = "0/21";
    std::string time_;
    double fraction_ = 0;
};

}  // namespace qv
