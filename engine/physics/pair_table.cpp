#include "engine/physics/pair_table.h"

#include <algorithm>

namespace morva {

namespace {

constexpr uint32_t kNoEntry = 0;
// Index slots of the first table; raising it spends memory to skip the first few growths.
constexpr size_t kFirstSlots = 64;
// Slots per entry at most before the index doubles; raising it shortens probe runs for memory.
constexpr size_t kSlotsPerEntry = 2;

size_t HashPair(const Collider* a, const Collider* b, bool contact) {
    uint64_t x = reinterpret_cast<uintptr_t>(a) * 0x9E3779B97F4A7C15ull;
    uint64_t y = reinterpret_cast<uintptr_t>(b) * 0xC2B2AE3D27D4EB4Full;
    uint64_t h = x ^ (y + 0x165667B19E3779F9ull + (x << 6) + (x >> 2)) ^ (contact ? 0x27D4EB2F165667C5ull : 0);
    return static_cast<size_t>(h ^ (h >> 29));
}

}  // namespace

size_t PairTable::SlotOf(const Collider* a, const Collider* b, bool contact) const {
    const size_t mask = slots_.size() - 1;
    size_t i = HashPair(a, b, contact) & mask;
    while (slots_[i] != kNoEntry) {
        const Entry& e = pool_[slots_[i] - 1];
        if (e.a == a && e.b == b && e.contact == contact) return i;
        i = (i + 1) & mask;
    }
    return i;
}

PairTable::Entry* PairTable::Find(const Collider* a, const Collider* b, bool contact) {
    if (slots_.empty()) return nullptr;
    size_t i = SlotOf(a, b, contact);
    return slots_[i] == kNoEntry ? nullptr : &pool_[slots_[i] - 1];
}

void PairTable::Grow() {
    std::vector<uint32_t> old;
    old.swap(order_);
    slots_.assign(std::max<size_t>(kFirstSlots, slots_.size() * 2), kNoEntry);
    for (uint32_t index : old) {
        const Entry& e = pool_[index];
        slots_[SlotOf(e.a, e.b, e.contact)] = index + 1;
    }
    order_.swap(old);
}

PairTable::Entry& PairTable::Insert(Collider* a, Collider* b, uint64_t keyA, uint64_t keyB, bool contact) {
    if ((order_.size() + 1) * kSlotsPerEntry > slots_.size()) Grow();
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(pool_.size());
        pool_.emplace_back();
        free_.reserve(pool_.capacity());  // returning entries never allocates
    }
    Entry& e = pool_[index];
    e = Entry{};
    e.a = a;
    e.b = b;
    e.keyA = keyA;
    e.keyB = keyB;
    e.contact = contact;
    slots_[SlotOf(a, b, contact)] = index + 1;
    auto before = [&](uint32_t other, const Entry& x) {
        const Entry& o = pool_[other];
        if (o.keyA != x.keyA) return o.keyA < x.keyA;
        if (o.keyB != x.keyB) return o.keyB < x.keyB;
        return o.contact < x.contact;
    };
    order_.insert(std::lower_bound(order_.begin(), order_.end(), e, before), index);
    return e;
}

void PairTable::Unindex(uint32_t index) {
    // Linear probing: close the gap by moving later entries of the run back.
    const size_t mask = slots_.size() - 1;
    const Entry& gone = pool_[index];
    size_t hole = SlotOf(gone.a, gone.b, gone.contact);
    slots_[hole] = kNoEntry;
    for (size_t i = (hole + 1) & mask; slots_[i] != kNoEntry; i = (i + 1) & mask) {
        const Entry& e = pool_[slots_[i] - 1];
        size_t home = HashPair(e.a, e.b, e.contact) & mask;
        // Move it when its home does not lie cyclically in (hole, i].
        bool stays = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (stays) continue;
        slots_[hole] = slots_[i];
        slots_[i] = kNoEntry;
        hole = i;
    }
    free_.push_back(index);
}

}  // namespace morva
