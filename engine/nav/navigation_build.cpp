#include "engine/nav/navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/core/log.h"
#include "engine/nav/nav_build.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace morva {

using namespace nav_internal;

namespace {

// Walkable layers stacked in one tile (storeys, a table under a floor); raising it keeps more
// floors of a tall tile at the cost of tile cache room.
constexpr int kMaxLayersPerTile = 8;

// Carving obstacles at once; raising it lets more doors and crates cut the mesh.
constexpr int kMaxObstacles = 256;

// Agents the crowd moves at once; raising it costs crowd memory for every build.
constexpr int kMaxAgents = 128;

// ---- how the mesh is made (Recast) ----

// The thinnest cell (metres) and shortest cell height (metres) whatever the settings say;
// raising them caps how fine (and slow) a build can get.
constexpr float kMinCellSize = 0.01f;
constexpr float kMinCellHeight = 0.01f;

// The clearance an agent needs, at least, in cell heights; raising it closes lower gaps.
constexpr int kMinAgentHeightCells = 3;

// The bounds of a tile's side in cells; raising the lower bound forces larger tiles.
constexpr int kMinTileCells = 16;
constexpr int kMaxTileCells = 255;  // tile layers store their size in a byte

// The steepest walkable slope (degrees) accepted from the settings.
constexpr float kMaxSlopeDegrees = 89.0f;

// Cells of border around each tile beyond the agent's radius, so tiles meet cleanly; raising
// it rasterizes more of each neighbour per tile.
constexpr int kTileBorderPadCells = 3;

// How far (in cells) a simplified edge may stray from the walkable area's outline; raising it
// gives fewer, coarser polygons.
constexpr float kMaxSimplificationError = 1.3f;

// Spare tile room for static geometry added after the build (a picture hung at the day start),
// so such a change is a tile update, not a rebuild; raising it costs tile cache memory.
constexpr int kSpareTiles = 4;

// Bits of a polygon reference given to tiles at most (the rest number polygons in a tile);
// raising it allows more tiles with fewer polygons each.
constexpr int kMaxTileBits = 14;
constexpr int kPolyRefBits = 22;  // tile and polygon bits together in a 32-bit reference

// ---- the query and the crowd made with each build (Detour) ----

// Search nodes of a path query; raising it finds longer paths at a cost in memory.
constexpr int kQueryNodes = 4096;

// The widest agent (metres) the crowd is made for, at least; raising it makes the crowd look
// further round each agent.
constexpr float kMinCrowdAgentRadius = 0.5f;

// Tiles along one side of the grid at most: Detour numbers tiles with ints.
constexpr int64_t kMaxTilesPerSide = 1 << 12;

bool Touches(const float* b, const rcConfig& tcfg) {
    return b[0] <= tcfg.bmax[0] && b[2] >= tcfg.bmin[0] && b[1] <= tcfg.bmax[2] && b[3] >= tcfg.bmin[2];
}

}  // namespace

bool Navigation::GatherInput(Input& in) {
    PhysicsWorld& physics = PhysicsWorld::Of(world_);
    NavMeshSettings defaults;
    const NavMeshSettings* settings = &defaults;
    auto found = world_.FindComponents<NavMeshSettings>();
    if (!found.empty()) settings = found.front();
    cellSize_ = settings->cellSize;
    agentSlope_ = settings->agentSlope;
    tileSize_ = settings->tileSize;
    const float ch = std::max(settings->cellHeight, kMinCellHeight);
    agentRadius_ = std::max(settings->agentRadius, 0.0f);
    agentHeight_ = std::max(settings->agentHeight, ch * kMinAgentHeightCells);
    agentClimb_ = std::max(settings->agentClimb, 0.0f);
    cellHeight_ = ch;

    const float half = Clamp(settings->worldSize, 1.0f, 1e6f) * 0.5f;
    TriangleMesh geometry;
    for (Collider* c : physics.StaticSolidColliders()) {
        const size_t first = geometry.vertices.size();
        c->AppendWorldTriangles(geometry);
        for (size_t i = first; i < geometry.vertices.size(); ++i) {
            const Vec3 v = geometry.vertices[i];
            if (std::fabs(v.x) <= half && std::fabs(v.y) <= half && std::fabs(v.z) <= half) continue;
            Log::Error("navmesh: object \"" + c->gameObject().Path() + "\" lies outside the navigable world (" +
                       ToString(v) + " is beyond " + std::to_string(static_cast<int>(half)) +
                       " m of the origin); no navmesh is built (move it, or raise NavMeshSettings.worldSize)");
            return false;
        }
    }
    if (geometry.indices.empty()) return false;

    in.verts.reserve(geometry.vertices.size() * 3);
    in.bmin = geometry.vertices.front();
    in.bmax = in.bmin;
    for (Vec3 v : geometry.vertices) {
        in.verts.insert(in.verts.end(), {v.x, v.y, v.z});
        in.bmin = {std::min(in.bmin.x, v.x), std::min(in.bmin.y, v.y), std::min(in.bmin.z, v.z)};
        in.bmax = {std::max(in.bmax.x, v.x), std::max(in.bmax.y, v.y), std::max(in.bmax.z, v.z)};
    }
    in.tris.assign(geometry.indices.begin(), geometry.indices.end());
    in.ntris = static_cast<int>(in.tris.size() / 3);
    in.nverts = static_cast<int>(geometry.vertices.size());
    in.triBounds.resize(static_cast<size_t>(in.ntris) * 4);
    for (int t = 0; t < in.ntris; ++t) {
        float x0 = 1e30f, z0 = 1e30f, x1 = -1e30f, z1 = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const float* p = &in.verts[static_cast<size_t>(in.tris[t * 3 + k]) * 3];
            x0 = std::min(x0, p[0]);
            x1 = std::max(x1, p[0]);
            z0 = std::min(z0, p[2]);
            z1 = std::max(z1, p[2]);
        }
        float* b = &in.triBounds[static_cast<size_t>(t) * 4];
        b[0] = x0;
        b[1] = z0;
        b[2] = x1;
        b[3] = z1;
    }
    return true;
}

bool Navigation::LayOut(const Input& in, Layout& layout) const {
    const float cs = std::max(cellSize_, kMinCellSize);
    const float ch = cellHeight_;
    const int tileSize = std::clamp(tileSize_, kMinTileCells, kMaxTileCells);
    rcConfig& cfg = layout.cfg;
    cfg = rcConfig{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = Clamp(agentSlope_, 0.0f, kMaxSlopeDegrees);
    cfg.walkableHeight = static_cast<int>(std::ceil(agentHeight_ / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(agentClimb_ / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(agentRadius_ / cs));
    cfg.maxSimplificationError = kMaxSimplificationError;
    cfg.tileSize = tileSize;
    cfg.borderSize = cfg.walkableRadius + kTileBorderPadCells;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    rcVcopy(cfg.bmin, F(in.bmin));
    rcVcopy(cfg.bmax, F(in.bmax));
    cfg.bmax[1] += agentHeight_;

    // The grid counted in 64 bits: only then is it known to fit Detour's ints.
    const auto cells = [&](int axis) {
        return static_cast<int64_t>(std::ceil((static_cast<double>(cfg.bmax[axis]) - cfg.bmin[axis]) / cs));
    };
    const int64_t tilesX = (cells(0) + tileSize - 1) / tileSize;
    const int64_t tilesZ = (cells(2) + tileSize - 1) / tileSize;
    if (tilesX > kMaxTilesPerSide || tilesZ > kMaxTilesPerSide) {
        Log::Error("navmesh: the static geometry spans " + std::to_string(tilesX) + " x " + std::to_string(tilesZ) +
                   " tiles, more than " + std::to_string(kMaxTilesPerSide) +
                   " a side; no navmesh is built (raise NavMeshSettings.cellSize or tileSize, or lower worldSize)");
        return false;
    }
    layout.tw = static_cast<int>(std::max<int64_t>(tilesX, 1));
    layout.th = static_cast<int>(std::max<int64_t>(tilesZ, 1));
    layout.tcs = static_cast<float>(tileSize) * cs;
    layout.border = static_cast<float>(cfg.borderSize) * cs;
    Hash64 h;
    for (float f : {cs, ch, cfg.walkableSlopeAngle, agentRadius_, agentHeight_, agentClimb_}) h.Add(f);
    for (int i : {tileSize, cfg.walkableHeight, cfg.walkableClimb, cfg.walkableRadius, cfg.borderSize}) h.Add(i);
    layout.settingsKey = h.value;
    return true;
}

bool Navigation::RasterizeTile(const Input& in, const Layout& layout, int tx, int ty, const std::vector<int>& tileTris) {
    const rcConfig tcfg = layout.TileConfig(tx, ty);
    const int nt = static_cast<int>(tileTris.size() / 3);
    rcContext ctx(false);
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    HeightfieldOwner hf(rcAllocHeightfield());
    CompactHeightfieldOwner chf(rcAllocCompactHeightfield());
    HeightfieldLayerSetOwner lset(rcAllocHeightfieldLayerSet());
    bool ok = rcCreateHeightfield(&ctx, *hf, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax, tcfg.cs, tcfg.ch);
    if (ok) {
        rcMarkWalkableTriangles(&ctx, tcfg.walkableSlopeAngle, in.verts.data(), in.nverts, tileTris.data(), nt, areas.data());
        ok = rcRasterizeTriangles(&ctx, in.verts.data(), in.nverts, tileTris.data(), areas.data(), nt, *hf, tcfg.walkableClimb);
    }
    if (ok) {
        rcFilterLowHangingWalkableObstacles(&ctx, tcfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, tcfg.walkableHeight, *hf);
        ok = rcBuildCompactHeightfield(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *hf, *chf) &&
             rcErodeWalkableArea(&ctx, tcfg.walkableRadius, *chf) &&
             rcBuildHeightfieldLayers(&ctx, *chf, tcfg.borderSize, tcfg.walkableHeight, *lset);
    }
    bool stored = true;
    if (ok)
        for (int i = 0; i < std::min(lset->nlayers, kMaxLayersPerTile); ++i) {
            const rcHeightfieldLayer& layer = lset->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            header.ty = ty;
            header.tlayer = i;
            dtVcopy(header.bmin, layer.bmin);
            dtVcopy(header.bmax, layer.bmax);
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            unsigned char* built = nullptr;
            int dataSize = 0;
            if (dtStatusFailed(dtBuildTileCacheLayer(&helpers_->compressor, &header, layer.heights, layer.areas, layer.cons,
                                                     &built, &dataSize)))
                continue;
            DetourBlockOwner data(built);
            // The tile cache owns the data once it has taken the tile.
            if (dtStatusSucceed(tileCache_->addTile(data.get(), dataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
                data.release();
            else
                stored = false;
        }
    return stored;
}

void Navigation::Build() {
    PhysicsWorld& physics = PhysicsWorld::Of(world_);
    physics.SyncStructure();
    builtVersion_ = physics.staticGeometryVersion();
    physics.TakeStaticChanges();  // all of it is read now
    Clear();
    ++buildCount_;

    Input in;
    Layout& layout = helpers_->layout;
    if (!GatherInput(in) || !LayOut(in, layout)) return;
    const std::vector<TileTriangle> tileTriangles = ListTileTriangles(in, layout);
    const int maxTiles = MaxTiles(tileTriangles);
    if (!MakeTileCache(layout, maxTiles)) return;
    MakeTiles(in, layout, tileTriangles, maxTiles);
    MakeQueryAndCrowd();
    if (polygonCount_ == 0) Log::Warn("navmesh: the static geometry has no walkable surface");
}

// Each triangle listed under the tiles it touches, in tile order: the build visits only
// tiles with geometry, however far apart the objects lie.
std::vector<Navigation::TileTriangle> Navigation::ListTileTriangles(const Input& in, const Layout& layout) const {
    std::vector<TileTriangle> tileTriangles;
    for (int t = 0; t < in.ntris; ++t) {
        const float* b = &in.triBounds[static_cast<size_t>(t) * 4];
        int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
        layout.Span(b[0], b[1], b[2], b[3], x0, z0, x1, z1);
        for (int ty = z0; ty <= z1; ++ty)
            for (int tx = x0; tx <= x1; ++tx)
                if (Touches(b, layout.TileConfig(tx, ty)))
                    tileTriangles.emplace_back(static_cast<int64_t>(ty) * layout.tw + tx, t);
    }
    std::sort(tileTriangles.begin(), tileTriangles.end());
    return tileTriangles;
}

// Tile layers the cache makes room for: every tile with geometry, and spare ones for tiles
// that static geometry added later brings (a tile update never needs a rebuild for that).
int Navigation::MaxTiles(const std::vector<TileTriangle>& tileTriangles) {
    int64_t tilesWithGeometry = 0;
    for (size_t i = 0; i < tileTriangles.size(); ++i)
        tilesWithGeometry += i == 0 || tileTriangles[i].first != tileTriangles[i - 1].first;
    return static_cast<int>(std::max<int64_t>(tilesWithGeometry + kSpareTiles, 1) * kMaxLayersPerTile);
}

// The tile cache that holds the rasterized layers (and cuts them round obstacles) and the
// empty navmesh it builds tiles into.
bool Navigation::MakeTileCache(const Layout& layout, int maxTiles) {
    dtTileCacheParams tcparams{};
    rcVcopy(tcparams.orig, layout.cfg.bmin);
    tcparams.cs = layout.cfg.cs;
    tcparams.ch = layout.cfg.ch;
    tcparams.width = layout.cfg.tileSize;
    tcparams.height = layout.cfg.tileSize;
    tcparams.walkableHeight = agentHeight_;
    tcparams.walkableRadius = agentRadius_;
    tcparams.walkableClimb = agentClimb_;
    tcparams.maxSimplificationError = layout.cfg.maxSimplificationError;
    tcparams.maxTiles = maxTiles;
    tcparams.maxObstacles = kMaxObstacles;
    tileCache_ = TileCacheOwner(dtAllocTileCache());  // a fresh owner: not ready until set up
    if (dtStatusFailed(tileCache_->init(&tcparams, &helpers_->alloc, &helpers_->compressor, &helpers_->flags))) {
        Log::Error("navmesh: the tile cache could not be set up");
        Clear();
        return false;
    }
    tileCache_.get_deleter().ready = true;

    dtNavMeshParams params{};
    rcVcopy(params.orig, layout.cfg.bmin);
    params.tileWidth = layout.tcs;
    params.tileHeight = layout.tcs;
    int tileBits = std::min(static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(maxTiles)))), kMaxTileBits);
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (kPolyRefBits - tileBits);
    navMesh_.reset(dtAllocNavMesh());
    if (dtStatusFailed(navMesh_->init(&params))) {
        Log::Error("navmesh: the navmesh could not be set up");
        Clear();
        return false;
    }
    return true;
}

// The tiles' layers, read from the disk cache when it holds this geometry and these settings,
// else rasterized (and written back); then the navmesh's tiles built from them.
void Navigation::MakeTiles(const Input& in, const Layout& layout, const std::vector<TileTriangle>& tileTriangles,
                           int maxTiles) {
    // The disk cache is keyed by everything the tiles are made from.
    Hash64 key;
    key.Add(kCacheFormat);
    key.Add(layout.settingsKey);
    key.Add(maxTiles);
    key.Bytes(in.verts.data(), in.verts.size() * sizeof(float));
    key.Bytes(in.tris.data(), in.tris.size() * sizeof(int));
    const std::filesystem::path cacheFile = CacheFile();
    if (cacheFile.empty() || !ReadCache(cacheFile, key.value)) {
        std::vector<int> tileTris;
        for (size_t next = 0; next < tileTriangles.size();) {
            const int64_t tile = tileTriangles[next].first;
            tileTris.clear();
            for (; next < tileTriangles.size() && tileTriangles[next].first == tile; ++next) {
                const int t = tileTriangles[next].second;
                tileTris.insert(tileTris.end(), {in.tris[t * 3], in.tris[t * 3 + 1], in.tris[t * 3 + 2]});
            }
            RasterizeTile(in, layout, static_cast<int>(tile % layout.tw), static_cast<int>(tile / layout.tw), tileTris);
        }
        if (!cacheFile.empty()) WriteCache(cacheFile, key.value);
    } else {
        ++cacheHits_;
    }
    for (int i = 0; i < tileCache_->getTileCount(); ++i) {
        const dtCompressedTile* tile = tileCache_->getTile(i);
        if (tile && tile->header && tile->header->tlayer == 0)
            tileCache_->buildNavMeshTilesAt(tile->header->tx, tile->header->ty, navMesh_.get());
    }
    CountPolygons();
}

// The path query and the crowd over the new mesh, the crowd sized for the widest agent.
void Navigation::MakeQueryAndCrowd() {
    query_.reset(dtAllocNavMeshQuery());
    query_->init(navMesh_.get(), kQueryNodes);
    float maxRadius = std::max(agentRadius_, kMinCrowdAgentRadius);
    for (auto& a : agents_) maxRadius = std::max(maxRadius, a->agent->radius);
    crowd_.reset(dtAllocCrowd());
    crowd_->init(kMaxAgents, maxRadius, navMesh_.get());
}

void Navigation::CountPolygons() {
    polygonCount_ = 0;
    const dtNavMesh* constMesh = navMesh_.get();
    for (int i = 0; i < navMesh_->getMaxTiles(); ++i) {
        const dtMeshTile* tile = constMesh->getTile(i);
        if (tile && tile->header) polygonCount_ += tile->header->polyCount;
    }
}

bool Navigation::UpdateTiles(const std::vector<std::pair<Vec3, Vec3>>& changes) {
    if (!tileCache_ || !navMesh_ || !crowd_) return false;
    const Layout& layout = helpers_->layout;
    Input in;
    Layout fresh;
    if (!GatherInput(in) || !LayOut(in, fresh) || fresh.settingsKey != layout.settingsKey) return false;
    // The new geometry must fit the grid laid out by the build.
    const rcConfig& cfg = layout.cfg;
    const float gridX = cfg.bmin[0] + static_cast<float>(layout.tw) * layout.tcs;
    const float gridZ = cfg.bmin[2] + static_cast<float>(layout.th) * layout.tcs;
    if (in.bmin.x < cfg.bmin[0] || in.bmin.z < cfg.bmin[2] || in.bmax.x > gridX || in.bmax.z > gridZ ||
        in.bmin.y < cfg.bmin[1] || in.bmax.y + agentHeight_ > cfg.bmax[1])
        return false;

    // The tiles under the changed boxes, each once.
    std::vector<std::pair<int, int>> tiles;
    for (const auto& [lo, hi] : changes) {
        int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
        layout.Span(lo.x, lo.z, hi.x, hi.z, x0, z0, x1, z1);
        const float box[4] = {lo.x, lo.z, hi.x, hi.z};
        for (int ty = z0; ty <= z1; ++ty)
            for (int tx = x0; tx <= x1; ++tx)
                if (Touches(box, layout.TileConfig(tx, ty)) &&
                    std::find(tiles.begin(), tiles.end(), std::make_pair(tx, ty)) == tiles.end())
                    tiles.emplace_back(tx, ty);
    }
    std::vector<int> tileTris;
    for (auto [tx, ty] : tiles) {
        // Out with the tile's old layers, in the cache and in the mesh.
        dtCompressedTileRef refs[kMaxLayersPerTile];
        const int n = tileCache_->getTilesAt(tx, ty, refs, kMaxLayersPerTile);
        for (int i = 0; i < n; ++i) tileCache_->removeTile(refs[i], nullptr, nullptr);
        const dtMeshTile* meshTiles[kMaxLayersPerTile];
        const dtNavMesh* constMesh = navMesh_.get();
        const int m = constMesh->getTilesAt(tx, ty, meshTiles, kMaxLayersPerTile);
        for (int i = 0; i < m; ++i) navMesh_->removeTile(navMesh_->getTileRef(meshTiles[i]), nullptr, nullptr);
        const rcConfig tcfg = layout.TileConfig(tx, ty);
        tileTris.clear();
        for (int t = 0; t < in.ntris; ++t)
            if (Touches(&in.triBounds[static_cast<size_t>(t) * 4], tcfg))
                tileTris.insert(tileTris.end(), {in.tris[t * 3], in.tris[t * 3 + 1], in.tris[t * 3 + 2]});
        if (!tileTris.empty() && !RasterizeTile(in, layout, tx, ty, tileTris)) return false;  // the cache is full
        tileCache_->buildNavMeshTilesAt(tx, ty, navMesh_.get());
    }
    ++tileUpdates_;
    CountPolygons();
    // The mesh under the agents changed: plan their paths again.
    for (auto& a : agents_)
        if (a->hasTarget && !a->arrived) a->requestPending = true;
    return true;
}

}  // namespace morva
