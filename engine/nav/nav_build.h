// What the navigation module's files share about a navmesh build: the tile
// cache's helpers and the tile layout kept from build to build, the disk
// cache's format, a hash of what a build is made from, and conversions to
// Detour's float triples. Engine-internal.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include "engine/core/hash64.h"
#include "engine/nav/navigation.h"

namespace morva {
namespace nav_internal {

// Bumped whenever what the disk cache holds changes shape.
constexpr uint32_t kCacheFormat = 1;

inline const float* F(const Vec3& v) { return &v.x; }
inline Vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

// Tile layers are kept as they are: the house is small and memory is not the issue.
struct PlainCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressed, int* compressedSize) override {
        if (bufferSize > maxCompressed) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Scratch memory for remaking a tile (a door's cut moved): one block kept from build to
// build and handed out in order, reset before each. A build that needs more borrows from
// the heap once and the block grows to fit by the next.
struct ScratchAlloc : dtTileCacheAlloc {
    std::vector<unsigned char> block;
    size_t used = 0;
    size_t wanted = 0;
    std::vector<void*> borrowed;
    ScratchAlloc() : block(256 * 1024) { borrowed.reserve(64); }
    ~ScratchAlloc() override { reset(); }
    void reset() override {
        for (void* p : borrowed) std::free(p);
        borrowed.clear();
        if (wanted > block.size()) block.resize(wanted + wanted / 2);
        used = 0;
        wanted = 0;
    }
    void* alloc(const size_t size) override {
        const size_t rounded = (size + 15) & ~size_t(15);
        wanted += rounded;
        if (used + rounded <= block.size()) {
            void* p = block.data() + used;
            used += rounded;
            return p;
        }
        void* p = std::malloc(rounded);
        if (p) borrowed.push_back(p);
        return p;
    }
    void free(void*) override {}  // all of it goes at the next reset
};

// Every walkable polygon gets the one "walk" flag the query filter accepts.
struct WalkableFlags : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
            polyFlags[i] = 1;
        }
    }
};

using morva::Hash64;

}  // namespace nav_internal

// The static solid geometry the mesh is made from, and where each triangle lies on the ground plane.
struct Navigation::Input {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<float> triBounds;  // x0, z0, x1, z1 per triangle
    Vec3 bmin, bmax;
    int nverts = 0, ntris = 0;
};

// How the last full build laid out its tiles (kept so later changes rebuild only theirs).
struct Navigation::Layout {
    rcConfig cfg{};
    int tw = 0, th = 0;
    float tcs = 0, border = 0;
    uint64_t settingsKey = 0;

    rcConfig TileConfig(int tx, int ty) const {
        rcConfig tcfg = cfg;
        tcfg.bmin[0] = cfg.bmin[0] + static_cast<float>(tx) * tcs - border;
        tcfg.bmin[2] = cfg.bmin[2] + static_cast<float>(ty) * tcs - border;
        tcfg.bmax[0] = cfg.bmin[0] + static_cast<float>(tx + 1) * tcs + border;
        tcfg.bmax[2] = cfg.bmin[2] + static_cast<float>(ty + 1) * tcs + border;
        return tcfg;
    }
    // The tiles whose heightfield (with its border) meets the ground-plane box, clamped to the grid.
    void Span(float x0, float z0, float x1, float z1, int& tx0, int& tz0, int& tx1, int& tz1) const {
        const auto span = [&](float lo, float hi, float origin, int count, int& first, int& last) {
            first = std::clamp(static_cast<int>(std::floor((lo - origin - border) / tcs)) - 1, 0, count - 1);
            last = std::clamp(static_cast<int>(std::floor((hi - origin + border) / tcs)) + 1, 0, count - 1);
        };
        span(x0, x1, cfg.bmin[0], tw, tx0, tx1);
        span(z0, z1, cfg.bmin[2], th, tz0, tz1);
    }
};

struct Navigation::Helpers {
    nav_internal::PlainCompressor compressor;
    nav_internal::WalkableFlags flags;
    nav_internal::ScratchAlloc alloc;
    Layout layout;
};

}  // namespace morva
