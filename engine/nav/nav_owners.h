// Owners for Recast's and Detour's objects: each frees its object with the
// library's matching free function when it goes. Engine-internal.
#pragma once

#include <memory>

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <Recast.h>

namespace morva {

// Frees a library object with its own free function.
template <class T, void (*Free)(T*)>
struct LibraryFree {
    void operator()(T* p) const { Free(p); }
};

template <class T, void (*Free)(T*)>
using LibraryOwned = std::unique_ptr<T, LibraryFree<T, Free>>;

using HeightfieldOwner = LibraryOwned<rcHeightfield, rcFreeHeightField>;
using CompactHeightfieldOwner = LibraryOwned<rcCompactHeightfield, rcFreeCompactHeightfield>;
using HeightfieldLayerSetOwner = LibraryOwned<rcHeightfieldLayerSet, rcFreeHeightfieldLayerSet>;
using NavMeshOwner = LibraryOwned<dtNavMesh, dtFreeNavMesh>;
using NavMeshQueryOwner = LibraryOwned<dtNavMeshQuery, dtFreeNavMeshQuery>;
using CrowdOwner = LibraryOwned<dtCrowd, dtFreeCrowd>;

// A block from dtAlloc (a tile's data until the tile cache takes it over).
struct DetourBlockFree {
    void operator()(unsigned char* p) const { dtFree(p); }
};
using DetourBlockOwner = std::unique_ptr<unsigned char, DetourBlockFree>;

// A tile cache whose set-up failed may hold its tile count without the tiles its
// destructor walks: until `ready` is set, the count is cleared first so it frees
// only what it has.
struct TileCacheFree {
    bool ready = false;
    void operator()(dtTileCache* cache) const {
        if (!ready) const_cast<dtTileCacheParams*>(cache->getParams())->maxTiles = 0;
        dtFreeTileCache(cache);
    }
};
using TileCacheOwner = std::unique_ptr<dtTileCache, TileCacheFree>;

}  // namespace morva
