#include "transfers/CWorkerThread.h"

namespace qv {

CWorkerThread::~CWorkerThread() {
    if (thread_.joinable()) thread_.join();
}

void CWorkerThread::Start() {
    if (started_) return;
    started_ = true;
    thread_ = std::thread([this] {
        Execute();
        // The last thing the worker does: from here on the main thread owns the object.
        poster_.Post([this] { Finish(); });
    });
}

void CWorkerThread::Finish() {
    // The worker has posted its last act; joining waits only for its return.
    if (thread_.joinable()) thread_.join();
    NotifyEnd();
    delete this;
}

}  // namespace qv
