/*
 * Runs a main loop on virtual time. Post queues functions under a mutex and RunPending drains
 * them. Advance moves a clock, fires registered timers one at a time in due order, and drains
 * posted work after each one. Timers register on creation and unregister on destruction; the
 * loop's destructor clears their back pointer, so a timer outliving the loop skips unregistering.
 */
#include "core/ManualEventLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace qv {

class ManualEventLoop::ManualTimer : public Timer {
public:
    explicit ManualTimer(ManualEventLoop* loop) : loop_(loop) {}
    ~ManualTimer() override { if (loop_) loop_->Unregister(this); }
    void Start(int intervalMs) override {
        interval_ = intervalMs < 0 ? 0 : intervalMs;
        due_ = loop_->now_ + interval_;
        active_ = true;
    }
    void Stop() override { active_ = false; }
    bool IsActive() const override { return active_; }
    int Interval() const override { return interval_; }
    void Tick() {
        // A zero interval still moves due forward by 1, so Advance cannot loop forever: Start(0)
        // at time 10 followed by Advance(3) fires at 10, 11, 12 and 13.
        due_ += interval_ > 0 ? interval_ : 1;
        Fire();
    }
    int64_t due_ = 0;
    bool active_ = false;
    int interval_ = 0;
    ManualEventLoop* loop_;
};

ManualEventLoop::ManualEventLoop() = default;

ManualEventLoop::~ManualEventLoop() {
    for (auto* t : timers_) t->loop_ = nullptr;
}

void ManualEventLoop::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(fn));
}

std::unique_ptr<Timer> ManualEventLoop::CreateTimer() {
    auto t = std::make_unique<ManualTimer>(this);
    timers_.push_back(t.get());
    return t;
}

void ManualEventLoop::Unregister(ManualTimer* t) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
}

int ManualEventLoop::RunPending() {
    int ran = 0;
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queue_.empty()) break;
            fn = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs outside the lock so fn may Post; that new work joins the queue and runs in this
        // same call.
        fn();
        ++ran;
    }
    return ran;
}

void ManualEventLoop::Advance(int64_t ms) {
    const int64_t end = now_ + ms;
    RunPending();
    for (;;) {
        ManualTimer* next = nullptr;
        for (auto* t : timers_)
            if (t->active_ && t->due_ <= end && (!next || t->due_ < next->due_)) next = t;
        if (!next) break;
        now_ = std::max(now_, next->due_);
        next->Tick();
        RunPending();
    }
    now_ = end;
}

bool ManualEventLoop::WaitAndRun(int timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
        if (RunPending() > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last drain catches work posted during the final sleep; a zero timeout skips the loop and
    // only drains.
    return RunPending() > 0;
}

} // namespace qv
