// A 64-bit FNV-1a hash, fed field by field: the key and check sum of the files the game caches.
#pragma once

#include <cstddef>
#include <cstdint>

namespace morva {

struct Hash64 {
    uint64_t value = 1469598103934665603ull;
    void Bytes(const void* data, size_t size) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
};

}  // namespace morva
