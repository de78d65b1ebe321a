/*
 * Keeps texts newest first: Add pushes to the front and drops the oldest beyond kCapacity.
 */
#include "chat/CChatBuffer.h"

namespace qv {

void CChatBuffer::Add(const std::string& text) {
    texts_.push_front(text);
    if (texts_.size() > kCapacity) texts_.pop_back();
}

void CChatBuffer::Choose(std::size_t index) const {
    if (handler && index < texts_.size()) handler(texts_[index]);
}

}  // namespace qv
