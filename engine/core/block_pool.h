// Kept memory for small blocks that come and go every few frames (routine
// frames and records, object handles): a freed block goes on a free list for
// its size and is handed out again, so a steady frame does not touch the heap.
// The lists live for the whole process; the heap only sees a pool's first use
// of each size and any rise above the most blocks it ever held at once.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define MORVA_POOL_RETURNS_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVA_POOL_RETURNS_BLOCKS 1
#endif
#endif

namespace morva {

class BlockPool {
public:
    // Blocks are kept in steps of 16 bytes up to this size; bigger ones go to the heap.
    static constexpr size_t kLargestKept = 4096;
#ifdef MORVA_POOL_RETURNS_BLOCKS
    // Under the address sanitizer every freed block goes back to the heap, so a
    // use after free of a routine frame or a handle is still caught.
    static constexpr bool kKeepsFreedBlocks = false;
#else
    static constexpr bool kKeepsFreedBlocks = true;
#endif

    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool();

    // A block of at least `size` bytes, aligned for any type; throws std::bad_alloc when the heap is out.
    void* Allocate(size_t size);
    // Gives back a block from Allocate with the same `size`.
    void Free(void* block, size_t size) noexcept;

    // Blocks handed out and not yet given back.
    size_t inUse() const;
    // Blocks this pool took from the heap (kept ones, freed or in use).
    size_t madeFromHeap() const;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr size_t kStep = 16;
    static constexpr size_t kClasses = kLargestKept / kStep;

    mutable std::mutex mutex_;
    std::array<FreeBlock*, kClasses> free_{};
    size_t inUse_ = 0;
    size_t made_ = 0;
};

// The pool routine frames are made in.
BlockPool& RoutineFramePool();
// The pool for the engine's other small records (routine records, object handles).
BlockPool& SmallRecordPool();

// A standard allocator over a BlockPool, for containers and shared records.
template <class T>
struct PoolAllocator {
    using value_type = T;
    BlockPool* pool;

    explicit PoolAllocator(BlockPool& p) noexcept : pool(&p) {}
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) noexcept : pool(other.pool) {}

    T* allocate(size_t n) { return static_cast<T*>(pool->Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { pool->Free(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const PoolAllocator<U>& other) const noexcept {
        return pool == other.pool;
    }
};

}  // namespace morva
