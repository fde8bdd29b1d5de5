#include "engine/physics/pair_table.h"

#include <algorithm>

namespace morva {

namespace {

// Index slots of the first table; raising it spends memory to skip the first few growths.
constexpr size_t kFirstSlots = 64;
// Slots per entry at most before the index doubles; raising it shortens probe runs for memory.
constexpr size_t kSlotsPerEntry = 2;

}  // namespace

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
