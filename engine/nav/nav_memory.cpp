#include "engine/nav/nav_memory.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <mutex>

#include <DetourAlloc.h>

namespace morva {
namespace {

// Each block starts with a header naming its size class; the caller's memory follows it,
// aligned as malloc aligns.
constexpr size_t kHeader = 16;
constexpr int kMinShift = 6;    // smallest kept block: 64 bytes
constexpr int kMaxShift = 20;   // largest kept block: 1 MB; bigger ones go straight to the heap
constexpr int kClasses = kMaxShift - kMinShift + 1;
constexpr unsigned kUnpooled = 0xffffffffu;

struct Header {
    unsigned sizeClass;
};
static_assert(sizeof(Header) <= kHeader);

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::mutex mutex;
    std::array<FreeBlock*, kClasses> free{};
};

Pools& ThePools() {
    // Never destroyed: the library may free its last blocks while the program exits.
    static Pools* pools = new Pools;
    return *pools;
}

int ClassFor(size_t size) {
    int shift = kMinShift;
    while (shift <= kMaxShift && (size_t(1) << shift) < size) ++shift;
    return shift <= kMaxShift ? shift - kMinShift : -1;
}

void* Alloc(size_t size, dtAllocHint) {
    const int c = ClassFor(size);
    if (c < 0) {
        auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + size));
        if (!raw) return nullptr;
        reinterpret_cast<Header*>(raw)->sizeClass = kUnpooled;
        return raw + kHeader;
    }
    Pools& pools = ThePools();
    {
        std::lock_guard<std::mutex> lock(pools.mutex);
        if (FreeBlock* block = pools.free[c]) {
            pools.free[c] = block->next;
            return block;
        }
    }
    auto* raw = static_cast<unsigned char*>(std::malloc(kHeader + (size_t(1) << (c + kMinShift))));
    if (!raw) return nullptr;
    reinterpret_cast<Header*>(raw)->sizeClass = static_cast<unsigned>(c);
    return raw + kHeader;
}

void Free(void* ptr) {
    if (!ptr) return;
    auto* raw = static_cast<unsigned char*>(ptr) - kHeader;
    const unsigned c = reinterpret_cast<Header*>(raw)->sizeClass;
    if (c == kUnpooled) {
        std::free(raw);
        return;
    }
    Pools& pools = ThePools();
    std::lock_guard<std::mutex> lock(pools.mutex);
    auto* block = static_cast<FreeBlock*>(ptr);
    block->next = pools.free[c];
    pools.free[c] = block;
}

}  // namespace

void InstallNavMemory() {
    static const bool installed = [] {
        dtAllocSetCustom(Alloc, Free);
        return true;
    }();
    (void)installed;
}

}  // namespace morva
