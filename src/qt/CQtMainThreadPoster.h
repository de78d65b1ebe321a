#pragma once
// Main-thread work and timers of the core, done with Qt's event loop.

#include "core/MainThreadPoster.h"
#include "core/Timer.h"

namespace qv {

class CQtMainThreadPoster : public MainThreadPoster, public TimerFactory {
public:
    // Queues fn on the application's thread; safe from any thread.
    void Post(std::function<void()> fn) override;
    std::unique_ptr<Timer> CreateTimer() override;

    // The process-wide instance (lives as long as the program).
    static CQtMainThreadPoster& Instance();
};

}  // namespace qv
