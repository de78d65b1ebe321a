#pragma once
// The chat buffer: the last 50 texts offered to it, newest first; a chosen one goes back to
// the owner's handler.

#include <deque>
#include <functional>
#include <string>

namespace qv {

class CChatBuffer {
public:
    static constexpr std::size_t kCapacity = 50;

    std::function<void(const std::string&)> handler;

    void Add(const std::string& text);
    const std::deque<std::string>& Texts() const { return texts_; }
    // Hands the text at index to the handler; nothing without a handler or for a bad index.
    void Choose(std::size_t index) const;

private:
    std::deque<std::string> texts_;
};

}  // namespace qv
