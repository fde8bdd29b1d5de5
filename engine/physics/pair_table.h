// The overlapping collider pairs the physics carries from step to step:
// entries in a pool, found by an open-addressed table keyed by the two
// colliders, and listed in stable key order (the order their events go out
// in). Nothing here allocates once the pool has grown. Engine-internal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace morva {

class Collider;

class PairTable {
public:
    struct Entry {
        Collider* a = nullptr;  // the side with the lower stable key
        Collider* b = nullptr;
        uint64_t keyA = 0, keyB = 0;
        uint64_t seen = 0;     // last step the pair overlapped
        bool contact = false;  // two solids meeting, else a trigger volume and something in it
        bool fresh = false;    // first overlapped in the step `seen`
        Vec3 point, normal, relativeVelocity;  // of a fresh contact
    };
    // The entry of the pair (a, b) of this kind, or nullptr.
    Entry* Find(const Collider* a, const Collider* b, bool contact);
    // Adds the pair (a before b by their keys) and returns its fresh entry.
    Entry& Insert(Collider* a, Collider* b, uint64_t keyA, uint64_t keyB, bool contact);
    // Removes every entry `drop` returns true for, keeping the order of the rest.
    template <class F>
    void EraseIf(F drop);
    // Pool indices of the entries in stable key order.
    const std::vector<uint32_t>& order() const { return order_; }
    Entry& at(uint32_t index) { return pool_[index]; }
    size_t size() const { return order_.size(); }

private:
    static constexpr uint32_t kNoEntry = 0;
    static size_t HashPair(const Collider* a, const Collider* b, bool contact);
    size_t SlotOf(const Collider* a, const Collider* b, bool contact) const;
    void Grow();
    void Unindex(uint32_t index);
    std::vector<Entry> pool_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> order_;
    std::vector<uint32_t> slots_;  // pool index + 1, 0 when empty
};

// Looked up for every overlapping pair in every step, so kept where callers can inline them.
inline size_t PairTable::HashPair(const Collider* a, const Collider* b, bool contact) {
    uint64_t x = reinterpret_cast<uintptr_t>(a) * 0x9E3779B97F4A7C15ull;
    uint64_t y = reinterpret_cast<uintptr_t>(b) * 0xC2B2AE3D27D4EB4Full;
    uint64_t h = x ^ (y + 0x165667B19E3779F9ull + (x << 6) + (x >> 2)) ^ (contact ? 0x27D4EB2F165667C5ull : 0);
    return static_cast<size_t>(h ^ (h >> 29));
}

inline size_t PairTable::SlotOf(const Collider* a, const Collider* b, bool contact) const {
    const size_t mask = slots_.size() - 1;
    size_t i = HashPair(a, b, contact) & mask;
    while (slots_[i] != kNoEntry) {
        const Entry& e = pool_[slots_[i] - 1];
        if (e.a == a && e.b == b && e.contact == contact) return i;
        i = (i + 1) & mask;
    }
    return i;
}

inline PairTable::Entry* PairTable::Find(const Collider* a, const Collider* b, bool contact) {
    if (slots_.empty()) return nullptr;
    size_t i = SlotOf(a, b, contact);
    return slots_[i] == kNoEntry ? nullptr : &pool_[slots_[i] - 1];
}

template <class F>
void PairTable::EraseIf(F drop) {
    auto keep = order_.begin();
    for (auto it = order_.begin(); it != order_.end(); ++it) {
        if (drop(pool_[*it])) {
            Unindex(*it);
        } else {
            *keep++ = *it;
        }
    }
    order_.erase(keep, order_.end());
}

}  // namespace morva
