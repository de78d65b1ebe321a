/*
 * Runs the core's main-thread work and timers on Qt's event loop. Post queues a callable on the
 * application object, and CreateTimer wraps a QTimer behind the core's Timer interface.
 */
#include "qt/CQtMainThreadPoster.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace qv {

namespace {

class QtTimer : public Timer {
public:
    QtTimer() {
        // The connection lasts only as long as timer_, a member, so Fire is not called on a
        // destroyed wrapper.
        QObject::connect(&timer_, &QTimer::timeout, [this] { Fire(); });
    }
    void Start(int intervalMs) override { timer_.start(intervalMs); }
    void Stop() override { timer_.stop(); }
    bool IsActive() const override { return timer_.isActive(); }
    int Interval() const override { return timer_.interval(); }

private:
    QTimer timer_;
};

}  // namespace

void CQtMainThreadPoster::Post(std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    // Before the application exists, or after it is gone, the work is dropped rather than run.
    if (!app) return;
    // Queued on the application object, so the callable runs later in its thread's event loop,
    // even when posted from that same thread.
    QMetaObject::invokeMethod(app, [fn = std::move(fn)] { fn(); }, Qt::QueuedConnection);
}

std::unique_ptr<Timer> CQtMainThreadPoster::CreateTimer() { return std::make_unique<QtTimer>(); }

CQtMainThreadPoster& CQtMainThreadPoster::Instance() {
    static CQtMainThreadPoster instance;
    return instance;
}

}  // namespace qv
