// The game's random source: seedable, and the same sequence on every platform
// (it does not rely on the standard library's distributions).
#pragma once

#include <cstdint>

namespace morva {

class Random {
public:
    explicit Random(uint64_t seed = 0x6d6f727661ULL) { Seed(seed); }

    void Seed(uint64_t seed);
    // Next raw 32 random bits.
    uint32_t NextU32();
    // A whole number from `minInclusive` to `maxInclusive`, each equally likely.
    int RangeInclusive(int minInclusive, int maxInclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    float Value();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace morva
