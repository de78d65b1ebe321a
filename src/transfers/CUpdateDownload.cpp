/*
 * Runs an update in two downloads on CInetFileThread workers. Start fetches the description at url
 * + ".sig", capped at kMaxManifestBytes. Ended checks it through the installer, then fetches the
 * file capped at its described size. The file stage hands file and description to the installer.
 * current_ marks the worker under way, stage_ tells Ended which answer arrived, and alive_ lets
 * the handlers of a worker that outlives this object do nothing.
 */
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
    // Running() and this refusal both rest on current_, which stays set until the worker's end
    // notification.
    if (current_) return false;
    stopped_ = false;
    stage_ = Stage::Manifest;
    url_ = url;
    const std::string path = url.substr(0, url.find_first_of("?#"));
    fileName_ = path.substr(path.rfind('/') + 1);
    manifest_.clear();
    Fetch(url_ + ".sig", kMaxManifestBytes);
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
        // Only the file stage reports progress; the small description download stays silent.
        if (alive.expired() || !*alive.lock() || stage_ != Stage::File || !OnProgress) return;
        OnProgress(static_cast<uint64_t>(t.BytesRead), t.ContentLength > 0 ? static_cast<uint64_t>(t.ContentLength) : 0);
    };
    thread->OnTerminate = [this, alive](CInetFileThread& t) {
        if (alive.expired() || !*alive.lock()) return;
        // Cleared before Ended, so Ended may start the file download, which sets current_ again.
        current_ = nullptr;
        Ended(t);
    };
    current_ = thread;
    thread->StartGet(url);
}

void CUpdateDownload::Ended(CInetFileThread& t) {
    // A stop overrides whatever the worker delivered.
    if (stopped_) return Finish(UpdateResult::Stopped);
    if (stage_ == Stage::Manifest) {
        if (t.Oversized() || t.ResultText.empty()) return Finish(UpdateResult::NoSignature);
        CUpdateManifest described;
        if (const auto refused = installer_.CheckManifest(fileName_, t.ResultText, &described)) return Finish(*refused);
        // The described size is checked against the limit before any byte of the file is fetched.
        if (described.size > static_cast<uint64_t>(maxBytes_)) return Finish(UpdateResult::Oversized);
        manifest_ = std::move(t.ResultText);
        stage_ = Stage::File;
        // Never more than described: a longer answer is not the described file.
        return Fetch(url_, static_cast<int64_t>(described.size));
    }
    // More bytes than described means this is not the described file.
    if (t.Oversized()) return Finish(UpdateResult::FileMismatch);
    // An empty answer is a failed transfer; a length that was announced must be met.
    if (t.ResultText.empty() || (t.ContentLength >= 0 && t.BytesRead != t.ContentLength))
        return Finish(UpdateResult::BrokenOff);
    const UpdateResult result = installer_.Install(fileName_, t.ResultText, manifest_);
    // The description is dropped once used, so the next Start begins from nothing.
    manifest_.clear();
    Finish(result);
}

void CUpdateDownload::Finish(UpdateResult result) {
    if (OnDone) OnDone(result);
}

}  // namespace qv
