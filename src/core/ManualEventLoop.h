#pragma once
#include "core/MainThreadPoster.h"
#include "core/Timer.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace qv {

// A main loop with virtual time for tests and command-line tools: posted work runs when
// RunPending() is called, timers fire when Advance() moves the clock past their due time.
class ManualEventLoop : public MainThreadPoster, public TimerFactory {
public:
    ManualEventLoop();
    ~ManualEventLoop() override;

    void Post(std::function<void()> fn) override;
    std::unique_ptr<Timer> CreateTimer() override;

    // Runs queued work (including work queued while running). Returns how many ran.
    int RunPending();
    // Moves virtual time forward by ms, firing due timers in time order and running posted work.
    void Advance(int64_t ms);
    // Blocks (real time) until posted work arrives or timeoutMs passes; then runs it.
    bool WaitAndRun(int timeoutMs);
    int64_t Now() const { return now_; }

private:
    class ManualTimer;
    friend class ManualTimer;
    void Unregister(ManualTimer* t);

    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    std::vector<ManualTimer*> timers_;
    int64_t now_ = 0;
};

} // namespace qv
