#pragma once
// Fetches a list of addresses one at a time, 50 ms apart, handing each page to OnItem and
// calling OnDone at the end. Everything runs on the main thread except the downloads.

#include "core/MainThreadPoster.h"
#include "core/Timer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class CLoadUrlList {
public:
    static constexpr int kPauseMs = 50;

    CLoadUrlList(MainThreadPoster& poster, TimerFactory& timers);
    ~CLoadUrlList();
    CLoadUrlList(const CLoadUrlList&) = delete;
    CLoadUrlList& operator=(const CLoadUrlList&) = delete;

    // The addresses (not owned; must stay alive and unchanged while the loader runs).
    void SetList(const std::vector<std::string>* list) { list_ = list; }
    // (downloaded text, index); the text is empty when the download failed.
    std::function<void(const std::string& text, int index)> OnItem;
    std::function<void(CLoadUrlList& loader)> OnDone;

    // Only with a non-empty list: index 0, running, fetch the first address.
    void Start();
    // The download under way is still delivered to OnItem, then OnDone follows. Between two
    // downloads the loader ends at once with OnDone.
    void Stop();
    bool Running() const { return running_; }
    int Index() const { return index_; }
    bool Busy() const { return busy_; }

private:
    void FetchStep();
    void ItemDone(const std::string& text);

    MainThreadPoster& poster_;
    std::unique_ptr<Timer> timer_;
    const std::vector<std::string>* list_ = nullptr;
    int index_ = 0;
    bool running_ = false;
    bool busy_ = false;            // a download is under way
    bool restartPending_ = false;  // Start was called while a download was under way
    // Lets a download that ends after the loader is gone find out.
    std::shared_ptr<CLoadUrlList*> self_;
};

}  // namespace qv
