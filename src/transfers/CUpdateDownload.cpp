#include "transfers/CUpdateDownload.h"

#include "transfers/CInetFileThread.h"

namespace qv {

CUpdateDownload::CUpdateDownload(MainThreadPoster& poster, CUpdateInstaller& installer)
    : poster_(poster), installer_(installer) {}

CUpdateDownload::~CUpdateDownload() {
    *alive_ = false;
    if (current_) current_->Stop();  // still valid: its end notification has not run yet
}

bool CUpdateDownload::Start(const std::string& url) {
    if (current_) return false;
    stopped_ = false;
    stage_ = Stage::File;
    url_ = url;
    data_.clear();
    Fetch(url_, maxBytes_);
    return true;
}

void CUpdateDownload::Stop() {
    stopped_ = true;
    if (current_) current_->Stop();
}

void CUpdateDownload::Fetch(const std::string& url, int64_t maxBytes) {
    CInetFileThread* thread = CInetFileThread::New(poster_);
    thread->MaxBytes = maxBytes;
    std::weak_ptr<bool> alive = alive_;
    thread->OnProgress = [this, alive](CInetFileThread& t) {
        if (alive.expired() || !*alive.lock() || stage_ != Stage::File || !OnProgress) return;
        OnProgress(static_cast<uint64_t>(t.BytesRead), t.ContentLength > 0 ? static_cast<uint64_t>(t.ContentLength) : 0);
    };
    thread->OnTerminate = [this, alive](CInetFileThread& t) {
        if (alive.expired() || !*alive.lock()) return;
        current_ = nullptr;
        Ended(t);
    };
    current_ = thread;
    thread->StartGet(url);
}

void CUpdateDownload::Ended(CInetFileThread& t) {
    if (stopped_) return Finish(UpdateResult::Stopped);
    if (stage_ == Stage::File) {
        if (t.Oversized()) return Finish(UpdateResult::Oversized);
        // An empty answer is a failed transfer; a length that was announced must be met.
        if (t.ResultText.empty() || (t.ContentLength >= 0 && t.BytesRead != t.ContentLength))
            return Finish(UpdateResult::BrokenOff);
        data_ = std::move(t.ResultText);
        stage_ = Stage::Signature;
        return Fetch(url_ + ".sig", kMaxSignatureBytes);
    }
    if (t.Oversized() || t.ResultText.empty()) return Finish(UpdateResult::NoSignature);
    const UpdateResult result = installer_.Install(data_, t.ResultText);
    data_.clear();
    Finish(result);
}

void CUpdateDownload::Finish(UpdateResult result) {
    if (OnDone) OnDone(result);
}

}  // namespace qv
