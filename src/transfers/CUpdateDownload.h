#pragma once
// The download of a new program version: first its signed description (the file's address +
// ".sig", CUpdateManifest), checked at once, so an older or foreign offer costs no download;
// then the file, never more bytes than described; then the installer's check. Each goes on a
// download worker. Progress (of the file) and the end are reported on the main thread. The file
// may not exceed kMaxBytes; a download can be stopped.

#include "core/MainThreadPoster.h"
#include "transfers/CUpdateInstaller.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qv {

class CInetFileThread;

class CUpdateDownload {
public:
    static constexpr int64_t kMaxBytes = 256LL * 1024 * 1024;
    static constexpr int64_t kMaxManifestBytes = 4096;

    CUpdateDownload(MainThreadPoster& poster, CUpdateInstaller& installer);
    // Stops a download under way; its handlers no longer reach this object.
    ~CUpdateDownload();
    CUpdateDownload(const CUpdateDownload&) = delete;
    CUpdateDownload& operator=(const CUpdateDownload&) = delete;

    // Bytes received and announced (0 when the answer announced no length).
    std::function<void(uint64_t received, uint64_t total)> OnProgress;
    std::function<void(UpdateResult)> OnDone;

    // Starts (once at a time): false when a download is already under way.
    bool Start(const std::string& url);
    // Ends the download under way; OnDone follows with Stopped.
    void Stop();
    bool Running() const { return current_ != nullptr; }
    // The largest file taken (kMaxBytes unless set), for the next Start.
    void SetMaxBytes(int64_t bytes) { maxBytes_ = bytes; }

private:
    enum class Stage { Manifest, File };
    void Fetch(const std::string& url, int64_t maxBytes);
    void Ended(CInetFileThread& thread);
    void Finish(UpdateResult result);

    MainThreadPoster& poster_;
    CUpdateInstaller& installer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    CInetFileThread* current_ = nullptr;
    Stage stage_ = Stage::Manifest;
    bool stopped_ = false;
    int64_t maxBytes_ = kMaxBytes;
    std::string url_;
    std::string fileName_;  // the last segment of url_, which the description must name
    std::string manifest_;
};

}  // namespace qv
