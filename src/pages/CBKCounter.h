#pragma once
// The visit counter that runs once after login: three background fetches in turn (the program's
// counter endpoint with the character's name, the game's rating counter, the forum's front
// page), each started when the one before has ended, whatever its result. Nothing is done with
// the answers. The fetch itself is the main window's simple download worker, handed in as a
// function; a counter with an empty counter host does nothing (the counter is off).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qv {

struct Deployment;

class CBKCounter : public std::enable_shared_from_this<CBKCounter> {
public:
    // Starts one background fetch of address (already escaped) with referer ("" = none) and
    // calls done on the main thread when it has ended.
    using Fetch = std::function<void(const std::string& address, const std::string& referer,
                                     std::function<void()> done)>;

    // The three (address, referer) pairs, the addresses escaped for the request line.
    // characterName is game text (Windows-1251).
    static std::vector<std::pair<std::string, std::string>> Pairs(const Deployment& hosts,
                                                                  const std::string& characterName);

    // Creates a counter and fetches pair 0; the counter keeps itself alive until the third
    // fetch has ended. Returns false (nothing fetched) when the counter host is empty.
    static bool Start(const Deployment& hosts, const std::string& characterName, Fetch fetch);

    size_t NextIndex() const { return next_; }

private:
    CBKCounter(std::vector<std::pair<std::string, std::string>> pairs, Fetch fetch)
        : pairs_(std::move(pairs)), fetch_(std::move(fetch)) {}
    void FetchNext();

    std::vector<std::pair<std::string, std::string>> pairs_;
    Fetch fetch_;
    size_t next_ = 0;
};

}  // namespace qv
