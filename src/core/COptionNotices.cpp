/*
 * Keeps subscriptions in a map held through a shared_ptr and keyed by increasing ids, so walking
 * it follows subscription order. Each Subscription holds a weak_ptr to that map and its id. Ending
 * a subscription erases its entry, and does nothing once the notices object is gone.
 */
#include "core/COptionNotices.h"

#include <algorithm>

namespace qv {

COptionNotices::COptionNotices()
    : table_(std::make_shared<std::map<int, std::pair<std::vector<std::string>, Callback>>>()) {}

void COptionNotices::Subscription::Reset() {
    if (auto table = table_.lock()) table->erase(id_);
    table_.reset();
    id_ = 0;
}

COptionNotices::Subscription COptionNotices::Subscribe(std::vector<std::string> names, Callback callback) {
    Subscription s;
    s.id_ = next_++;
    s.table_ = table_;
    (*table_)[s.id_] = {std::move(names), std::move(callback)};
    return s;
}

void COptionNotices::Notify(const std::string& name) const {
    // A callback may subscribe or unsubscribe: walk a copy of the ids.
    std::vector<int> ids;
    for (const auto& [id, entry] : *table_)
        if (std::find(entry.first.begin(), entry.first.end(), name) != entry.first.end()) ids.push_back(id);
    for (int id : ids) {
        auto it = table_->find(id);
        // Skips a subscriber that an earlier callback of this same Notify removed.
        if (it == table_->end()) continue;
        // The copy keeps the function alive even if the callback resets its own subscription,
        // which erases the stored entry.
        Callback callback = it->second.second;  // kept alive while it runs
        callback(name);
    }
}

void COptionNotices::Notify(const std::vector<std::string>& names) const {
    for (const std::string& name : names) Notify(name);
}

bool COptionNotices::HasSubscribers(const std::string& name) const {
    for (const auto& [id, entry] : *table_)
        if (std::find(entry.first.begin(), entry.first.end(), name) != entry.first.end()) return true;
    return false;
}

}  // namespace qv
