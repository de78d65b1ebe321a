/*
 * Walks an external address list one download at a time on the main thread. Start resets to index
 * 0 and calls FetchStep, which starts a CIFileThread for the current address. The download's end
 * calls ItemDone, which reports the page and arms the timer, whose callback is FetchStep again 50
 * ms later. busy_, running_ and restartPending_ together decide whether a finished download is
 * reported, restarted or ends the run.
 */
#include "transfers/CLoadUrlList.h"

#include "core/text/TextEscape.h"
#include "transfers/CIFileThread.h"

namespace qv {

CLoadUrlList::CLoadUrlList(MainThreadPoster& poster, TimerFactory& timers)
    : poster_(poster), timer_(timers.CreateTimer()), self_(std::make_shared<CLoadUrlList*>(this)) {
    // The timer only ever continues the walk; it is armed by ItemDone and stopped by FetchStep,
    // Stop and the destructor.
    timer_->SetCallback([this] { FetchStep(); });
}

// Clears the shared pointer first, so a download ending later calls nothing on this loader, then
// stops any pending pause.
CLoadUrlList::~CLoadUrlList() {
    *self_ = nullptr;
    timer_->Stop();
}

void CLoadUrlList::Start() {
    if (!list_ || list_->empty()) return;
    index_ = 0;
    running_ = true;
    if (busy_) {
        // The download under way belongs to the old run; the new run starts when it ends.
        restartPending_ = true;
        return;
    }
    FetchStep();
}

void CLoadUrlList::Stop() {
    // An active timer means the loader is pausing between downloads and nothing will call
    // ItemDone, so OnDone is sent here; while a download runs, ItemDone sees running_ false and
    // sends it instead.
    const bool waiting = timer_->IsActive();
    running_ = false;
    restartPending_ = false;
    if (waiting && !busy_) {
        timer_->Stop();
        if (OnDone) OnDone(*this);
    }
}

void CLoadUrlList::FetchStep() {
    timer_->Stop();
    if (!list_ || list_->empty() || index_ < 0 || static_cast<std::size_t>(index_) >= list_->size()) return;
    if (!running_) return;
    CIFileThread* t = CIFileThread::New(poster_);
    t->Url = TextEscape::EscapeUrl((*list_)[static_cast<std::size_t>(index_)]);
    std::weak_ptr<CLoadUrlList*> weak = self_;
    t->OnTerminate = [weak](CIFileThread& done) {
        auto alive = weak.lock();
        // The handler holds only a weak reference, so a loader that is gone, or whose pointer was
        // cleared, is skipped.
        if (alive && *alive) (*alive)->ItemDone(done.ResultText);
    };
    busy_ = true;
    t->Start();
}

void CLoadUrlList::ItemDone(const std::string& text) {
    busy_ = false;
    // A Start during this download discards its page unreported and fetches the new run's first
    // address.
    if (restartPending_) {
        restartPending_ = false;
        FetchStep();
        return;
    }
    if (OnItem) OnItem(text, index_);
    ++index_;
    // The next address follows after the pause; OnDone comes when the list is done or Stop was
    // called.
    if (list_ && static_cast<std::size_t>(index_) < list_->size() && running_) {
        timer_->Start(kPauseMs);
    } else {
        if (OnDone) OnDone(*this);
    }
}

}  // namespace qv
