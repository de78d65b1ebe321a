#pragma once
// Handler result blocks kept for reuse on the thread that gave them back. A page handler takes
// a page-sized block for every page; handing the same memory out again spares the allocator
// from returning it to the system and the next page from faulting it back in.

#include <cstddef>

namespace qv::wire {

class SpareBlocks {
public:
    // A malloc block of at least size bytes: a kept one of this thread when one is large
    // enough, else a new one. Null only when malloc fails.
    static char* Take(size_t size);
    // Keeps the block (a malloc block, or null) for this thread, or frees it when enough are
    // kept already or it is too large to keep.
    static void GiveBack(char* block);
};

}  // namespace qv::wire
