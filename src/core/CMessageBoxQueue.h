#pragma once
// The order in which the windowed program shows its error and warning boxes: one at a time.
// A box whose text is already showing or waiting is dropped, and at most kMaxWaiting wait, so
// a page that warns for every line it carries cannot stack up boxes the player must close one
// by one (or nest modal loops without end).

#include <deque>
#include <optional>

#include "core/MessageBoxes.h"

namespace qv {

class CMessageBoxQueue {
public:
    static constexpr std::size_t kMaxWaiting = 8;

    // Offers a box. True when the caller is to show it now (nothing is showing); otherwise it
    // waits its turn or, as a repeat or past the limit, is dropped.
    bool Offer(const MessageBoxText& box);
    // The showing box was closed: the next one to show, if any (it is then the showing box).
    std::optional<MessageBoxText> Closed();

    bool Showing() const { return showing_.has_value(); }
    std::size_t Waiting() const { return waiting_.size(); }
    std::size_t Dropped() const { return dropped_; }

private:
    bool Known(const MessageBoxText& box) const;

    std::optional<MessageBoxText> showing_;
    std::deque<MessageBoxText> waiting_;
    std::size_t dropped_ = 0;
};

}  // namespace qv
