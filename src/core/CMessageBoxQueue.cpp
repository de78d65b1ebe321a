/*
 * Keeps at most one showing box plus a queue of up to kMaxWaiting waiting ones. Offer fills the
 * empty showing slot or queues the box. Closed clears the slot and moves the oldest waiting box
 * into it.
 */
#include "core/CMessageBoxQueue.h"

namespace qv {

namespace {
bool Same(const MessageBoxText& a, const MessageBoxText& b) {
    return a.icon == b.icon && a.caption == b.caption && a.text == b.text;
}
}  // namespace

bool CMessageBoxQueue::Known(const MessageBoxText& box) const {
    if (showing_ && Same(*showing_, box)) return true;
    for (const MessageBoxText& w : waiting_)
        if (Same(w, box)) return true;
    return false;
}

bool CMessageBoxQueue::Offer(const MessageBoxText& box) {
    if (!showing_) {
        showing_ = box;
        return true;
    }
    // A repeat of the showing box or of any waiting box is counted as dropped. So is any new box
    // once eight are waiting.
    if (Known(box) || waiting_.size() >= kMaxWaiting) {
        ++dropped_;
        return false;
    }
    waiting_.push_back(box);
    return false;
}

std::optional<MessageBoxText> CMessageBoxQueue::Closed() {
    showing_.reset();
    if (waiting_.empty()) return std::nullopt;
    showing_ = std::move(waiting_.front());
    waiting_.pop_front();
    return showing_;
}

}  // namespace qv
