#include "protocol/SpareBlocks.h"

#include <malloc.h>

#include <array>
#include <cstdlib>
#include <utility>

namespace qv::wire {
namespace {

// A few connections of one thread may each hold a block while their answers are written.
constexpr size_t kKept = 4;
constexpr size_t kMaxKeptSize = 1024 * 1024;  // game pages are far smaller

struct Kept {
    std::array<char*, kKept> blocks{};
    ~Kept() {
        for (char*& b : blocks) {
            std::free(b);
            b = nullptr;
        }
    }
};

thread_local Kept kept;

}  // namespace

char* SpareBlocks::Take(size_t size) {
    // The smallest kept block that fits, so that a small answer leaves the large blocks alone.
    char** best = nullptr;
    for (char*& b : kept.blocks) {
        if (b && ::malloc_usable_size(b) >= size && (!best || ::malloc_usable_size(b) < ::malloc_usable_size(*best)))
            best = &b;
    }
    if (!best) return static_cast<char*>(std::malloc(size));
    return std::exchange(*best, nullptr);
}

void SpareBlocks::GiveBack(char* block) {
    if (!block) return;
    if (::malloc_usable_size(block) <= kMaxKeptSize) {
        for (char*& b : kept.blocks) {
            if (!b) {
                b = block;
                return;
            }
        }
        // All places taken: the smallest kept block makes room when this one is larger.
        char** smallest = &kept.blocks[0];
        for (char*& b : kept.blocks)
            if (::malloc_usable_size(b) < ::malloc_usable_size(*smallest)) smallest = &b;
        if (::malloc_usable_size(*smallest) < ::malloc_usable_size(block)) std::swap(*smallest, block);
    }
    std::free(block);
}

}  // namespace qv::wire
