#pragma once
#include <functional>

namespace qv {

// Runs work on the main (user-interface) thread. Worker threads hand their results over
// through this; the windowed program implements it with Qt, tests with ManualEventLoop.
class MainThreadPoster {
public:
    virtual ~MainThreadPoster() = default;
    // Queues fn to run later on the main thread. Safe to call from any thread.
    virtual void Post(std::function<void()> fn) = 0;
};

} // namespace qv
