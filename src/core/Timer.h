#pragma once
#include <functional>
#include <memory>

namespace qv {

// A main-thread timer. Its callback runs on the main thread; Stop() inside the callback is
// allowed, and a timer destroyed while running never fires again.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void Start(int intervalMs) = 0;   // (re)starts; fires every intervalMs until stopped
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    virtual int Interval() const = 0;
    void SetCallback(std::function<void()> cb) { callback_ = std::move(cb); }

protected:
    void Fire() { if (callback_) callback_(); }

private:
    std::function<void()> callback_;
};

// Creates timers; implemented by the windowed program with Qt and by ManualEventLoop in tests.
class TimerFactory {
public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<Timer> CreateTimer() = 0;
};

} // namespace qv
