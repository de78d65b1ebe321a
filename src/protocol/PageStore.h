#pragma once
// A held page's bytes.

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

namespace qv::wire {

// Storage of a held page that the parser writes into directly (no zero-filling, no second
// copy), kept by the connection between requests.
struct PageStore {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
    size_t capacity = 0;

    char* Prepare(size_t n, size_t limit = std::numeric_limits<size_t>::max()) {
        if (capacity - size < n) {
            // Doubling, but never past the limit of a held page (when the request fits in it).
            const size_t grown = std::max(size + n, std::min(capacity * 2, limit));
            auto larger = std::make_unique_for_overwrite<char[]>(grown);
            if (size) std::memcpy(larger.get(), bytes.get(), size);
            bytes = std::move(larger);
            capacity = grown;
        }
        return bytes.get() + size;
    }
    void Assign(std::string_view text) {
        size = 0;
        std::memcpy(Prepare(text.size() + 1), text.data(), text.size());
        size = text.size();
    }
    const char* CString() {
        *Prepare(1) = '\0';
        return bytes.get();
    }
    std::string_view View() const { return {bytes.get(), size}; }
    void Trim(size_t keep) {
        if (capacity > keep) *this = PageStore();
    }
};

}  // namespace qv::wire
