/*
 * Turns a 64-bit seed into a repeatable stream of 32-bit numbers, from which the integer and float
 * ranges are derived, so results depend on the seed and on how many draws came before.
 */
#include "engine/core/random.h"

namespace morva {

// PCG32 (XSH RR).
void Random::Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t Random::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((~rot + 1u) & 31));
}

int Random::RangeInclusive(int lo, int hi) {
    if (hi < lo) { int t = lo; lo = hi; hi = t; }
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    if (span > 0xffffffffULL) return lo + static_cast<int>(NextU32());
    // Rejection sampling keeps every value equally likely.
    uint32_t s = static_cast<uint32_t>(span);
    // Highest draw that is accepted. For s = 6 it is 4294967291, so the top four values are
    // redrawn; keeping them would favour the remainders 0 to 3.
    uint32_t limit = static_cast<uint32_t>((0x100000000ULL / s) * s - 1);
    uint32_t r;
    do { r = NextU32(); } while (s != 0 && r > limit);
    return lo + static_cast<int>(r % s);
}

float Random::Value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>(0xffffff); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

}  // namespace morva
