/*
 * Runs a chain of three fetches, where each done callback moves on to the next pair. Once Start
 * returns, the only owners of the counter are the shared pointers held in the pending callbacks.
 */
#include "pages/CBKCounter.h"

#include "core/Deployment.h"
#include "core/text/TextEscape.h"

namespace qv {

std::vector<std::pair<std::string, std::string>> CBKCounter::Pairs(const Deployment& hosts,
                                                                   const std::string& characterName) {
    // Pair 0 has no referer, pair 1 gives the counter host's root as referer, and pair 2 gives the
    // main host's root.
    return {
        {TextEscape::EscapeUrl("http://" + hosts.counterHost + "/cgi-bin/qvcounter?name=" + characterName), ""},
        {TextEscape::EscapeUrl("http://" + hosts.ratingHost + "/c.pl?z=1"), "http://" + hosts.counterHost + "/"},
        {TextEscape::EscapeUrl("http://" + hosts.forumHost + "/"), "http://" + hosts.mainHost + "/"},
    };
}

bool CBKCounter::Start(const Deployment& hosts, const std::string& characterName, Fetch fetch) {
    // An empty character name or an empty fetch function also refuses the start.
    if (hosts.counterHost.empty() || characterName.empty() || !fetch) return false;
    // This local is the only owner until FetchNext hands a copy of it to the fetch callback.
    std::shared_ptr<CBKCounter> counter(new CBKCounter(Pairs(hosts, characterName), std::move(fetch)));
    counter->FetchNext();
    return true;
}

void CBKCounter::FetchNext() {
    if (next_ >= pairs_.size()) return;  // the last reference goes with the last callback
    const auto& [address, referer] = pairs_[next_];
    // The callback holds the counter alive until the fetch has ended.
    auto self = shared_from_this();
    fetch_(address, referer, [self] {
        ++self->next_;
        self->FetchNext();
    });
}

}  // namespace qv
