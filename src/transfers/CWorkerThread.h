#pragma once
// A download worker: its network work runs on its own thread, its end notification on the
// main thread (through the main-thread poster). Workers are created with new, given their
// arguments and started; after the end notification has run the worker frees itself, so the
// owner must not touch it afterwards (nor while it runs, except from its notifications).

#include "core/MainThreadPoster.h"

#include <thread>

namespace qv {

class CWorkerThread {
public:
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // Starts the thread (once).
    void Start();

protected:
    explicit CWorkerThread(MainThreadPoster& poster) : poster_(poster) {}
    virtual ~CWorkerThread();

    // The network work (worker thread).
    virtual void Execute() = 0;
    // The end notification (main thread).
    virtual void NotifyEnd() = 0;

    MainThreadPoster& poster_;

private:
    void Finish();
    std::thread thread_;
    bool started_ = false;
};

}  // namespace qv
