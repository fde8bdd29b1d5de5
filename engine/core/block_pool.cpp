/*
 * Hands out small blocks by size class and keeps freed ones on a list per class for reuse.
 * Allocate and Free derive the class from the size, so a block must go back to the same pool with
 * the size it was requested with. Sizes above kLargestKept go straight to the heap, uncounted.
 */
#include "engine/core/block_pool.h"

#include <cstdlib>
#include <new>

namespace morva {

BlockPool::~BlockPool() {
    // Releases only blocks on the free lists; those still in use are not tracked here.
    for (FreeBlock*& head : free_)
        while (head) {
            FreeBlock* next = head->next;
            ::operator delete(static_cast<void*>(head));
            head = next;
        }
}

void* BlockPool::Allocate(size_t size) {
    // Zero would wrap around in the size - 1 below.
    if (size == 0) size = 1;
    if (size > kLargestKept) return ::operator new(size);
    const size_t c = (size - 1) / kStep;
    if constexpr (!kKeepsFreedBlocks) {
        void* block = ::operator new((c + 1) * kStep);
        std::lock_guard<std::mutex> lock(mutex_);
        ++inUse_;
        ++made_;
        return block;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++inUse_;
        if (FreeBlock* block = free_[c]) {
            free_[c] = block->next;
            return block;
        }
        ++made_;
    }
    try {
        return ::operator new((c + 1) * kStep);
    } catch (...) {
        // The counters were raised before the heap call, which runs unlocked, so a failure takes
        // both back.
        std::lock_guard<std::mutex> lock(mutex_);
        --inUse_;
        --made_;
        throw;
    }
}

void BlockPool::Free(void* block, size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kLargestKept) {
        ::operator delete(block);
        return;
    }
    const size_t c = (size - 1) / kStep;
    if constexpr (!kKeepsFreedBlocks) {
        ::operator delete(block);
        std::lock_guard<std::mutex> lock(mutex_);
        --inUse_;
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // The link lives inside the freed block itself, so keeping it needs no memory.
    auto* kept = static_cast<FreeBlock*>(block);
    kept->next = free_[c];
    free_[c] = kept;
    --inUse_;
}

size_t BlockPool::inUse() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return inUse_;
}

size_t BlockPool::madeFromHeap() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return made_;
}

BlockPool& RoutineFramePool() {
    // Never destroyed: routines and handles may still be freed while the program exits.
    static BlockPool* pool = new BlockPool;
    return *pool;
}

BlockPool& SmallRecordPool() {
    // Never deleted either, and its counts stay apart from the routine frames'.
    static BlockPool* pool = new BlockPool;
    return *pool;
}

}  // namespace morva
