#include "engine/nav/navigation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/core/log.h"
#include "engine/nav/nav_memory.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace morva {

namespace {

// Walkable layers stacked in one tile (storeys, a table under a floor); raising it keeps more
// floors of a tall tile at the cost of tile cache room.
constexpr int kMaxLayersPerTile = 8;
// Carving obstacles at once; raising it lets more doors and crates cut the mesh.
constexpr int kMaxObstacles = 256;
// Agents the crowd moves at once; raising it costs crowd memory for every build.
constexpr int kMaxAgents = 128;
// Tile cache updates per fixed step while obstacles change; raising it finishes a burst of
// cuts sooner at a higher cost in that step.
constexpr int kMaxTileUpdatesPerStep = 64;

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

// ---- queries and the crowd (Detour) ----
// Search nodes of a path query; raising it finds longer paths at a cost in memory.
constexpr int kQueryNodes = 4096;
// The widest agent (metres) the crowd is made for, at least; raising it makes the crowd look
// further round each agent.
constexpr float kMinCrowdAgentRadius = 0.5f;
// Polygons of a path, and corners of its straight form, at most; raising it allows longer
// winding paths.
constexpr int kMaxPathPolys = 512;
// Tries at a random point inside the circle before its nearest mesh point stands in; raising it
// finds one more often in ragged areas.
constexpr int kRandomPointAttempts = 16;
// An agent's least radius (metres), height (metres) and acceleration (m/s²) whatever its
// component says; raising them keeps tiny or sluggish agents from stalling.
constexpr float kMinAgentRadius = 0.05f;
constexpr float kMinAgentHeight = 0.1f;
constexpr float kMinAgentAcceleration = 0.01f;
// How far round itself an agent looks for others to avoid, and along its path for shortcuts,
// in its radii; raising them steers earlier and straightens paths more at a higher cost.
constexpr float kCollisionQueryRadii = 12;
constexpr float kPathOptimizationRadii = 30;
// Detour's obstacle avoidance preset (0 coarsest to 3 finest); raising it steers round others
// more smoothly at a higher cost.
constexpr unsigned char kAvoidanceQuality = 3;
// How hard agents push apart from one another; raising it keeps them further apart.
constexpr float kSeparationWeight = 2;
// Bumped whenever what the disk cache holds changes shape.
constexpr uint32_t kCacheFormat = 1;
// Tiles along one side of the grid at most: Detour numbers tiles with ints.
constexpr int64_t kMaxTilesPerSide = 1 << 12;
// An agent counts as arrived this close to its destination (metres), even with no stopping distance.
constexpr float kArriveDistance = 0.1f;
// A carving obstacle is cut again once it has moved or turned this much.
constexpr float kObstacleMoveThreshold = 0.03f;
constexpr float kObstacleTurnThreshold = 1.5f * kDegToRad;
// Half the width (metres) of the box a destination is looked for in on the mesh, and its
// half height in agent heights; raising them accepts destinations further off the mesh.
constexpr float kDestinationSearchHalfWidth = 5;
constexpr float kDestinationSearchHalfHeights = 2;
// A destination this close (metres) to the one already set changes nothing; raising it lets
// more small nudges through unplanned.
constexpr float kSameDestination = 1e-3f;
// Beyond its arrival reach, how far (metres) a new destination may be from where an arrived
// agent stands and it still stays put; raising it ignores larger nudges.
constexpr float kStayPutTolerance = 0.05f;
// A destination moved less than this (metres) moves the end of the path instead of planning
// anew (a chased player); raising it replans less often, cutting corners more.
constexpr float kNudgeDistance = 0.5f;
// Half the width (metres) of the box a pending destination is placed on the mesh in; raising it
// finds a polygon for destinations further off it.
constexpr float kPendingTargetHalfWidth = 0.5f;
// Speeds (squared, m²/s²) below which an agent keeps its heading; raising it stops slow agents
// turning.
constexpr float kMinTurningSqrSpeed = 1e-8f;
// An obstacle whose up axis has a vertical part below this (cosine) counts as tipped over and
// covers its full height; raising it counts slighter tilts.
constexpr float kUprightCosine = 0.99f;
// An obstacle whose size changed less than this (metres) is not cut again; raising it lets
// larger resizes go uncut.
constexpr float kObstacleResizeThreshold = 1e-3f;
// Half widths (metres) of the boxes a path's ends, and a new agent's feet, are looked for in on
// the mesh; raising them finds the mesh from further off.
constexpr float kPathEndHalfWidth = 2;
constexpr float kPlacingHalfWidth = 1;
// How much wider (metres) and how many agent heights high the box round a random point's
// centre is, when finding the mesh under it; raising them finds the mesh from further off.
constexpr float kRandomPointSearchMargin = 1;
constexpr float kRandomPointSearchHalfHeights = 2;

const float* F(const Vec3& v) { return &v.x; }
Vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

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

// An agent's size, speed and the reach of its steering, as its component sets them.
void SizeAndSpeed(const NavMeshAgent& a, dtCrowdAgentParams& p) {
    const float radius = std::max(a.radius, kMinAgentRadius);
    p.radius = radius;
    p.height = std::max(a.height, kMinAgentHeight);
    p.maxAcceleration = std::max(a.acceleration, kMinAgentAcceleration);
    p.maxSpeed = (a.isStopped() || a.speed <= 0) ? 0.0f : a.speed;
    p.collisionQueryRange = radius * kCollisionQueryRadii;
    p.pathOptimizationRange = radius * kPathOptimizationRadii;
}

// Detour's random point query takes a plain function; it draws from the world's seeded source.
thread_local Random* g_random = nullptr;
float DrawRandom() { return g_random ? g_random->Value() * 0.99999f : 0.5f; }

}  // namespace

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
    PlainCompressor compressor;
    WalkableFlags flags;
    ScratchAlloc alloc;
    Layout layout;
};

Navigation::Navigation(World& world) : world_(world), helpers_(std::make_unique<Helpers>()) {
    InstallNavMemory();
    filter_.setIncludeFlags(0xffff);
    filter_.setExcludeFlags(0);
}

Navigation::~Navigation() {
    for (auto& a : agents_) a->agent->slot_ = nullptr;
    for (auto& o : obstacles_) o->obstacle->slot_ = nullptr;
    Clear();
}

void Navigation::Clear() {
    for (auto& a : agents_) a->crowdIndex = -1;
    for (auto& o : obstacles_) o->ref = 0;
    crowd_.reset();
    tileCache_.reset();
    query_.reset();
    navMesh_.reset();
    polygonCount_ = 0;
}

void Navigation::SceneLoaded(const std::string& name) {
    (void)name;
    Build();
}

void Navigation::EnsureBuilt() {
    PhysicsWorld& physics = PhysicsWorld::Of(world_);
    physics.SyncStructure();
    if (physics.staticGeometryVersion() == builtVersion_) return;
    // Static geometry added, removed or moved since the build: only the tiles under it are made again.
    auto changes = physics.TakeStaticChanges();
    builtVersion_ = physics.staticGeometryVersion();
    if (!UpdateTiles(changes)) Build();
}

namespace {
// A 64-bit FNV-1a hash, fed field by field.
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

// ---------------- the disk cache ----------------

namespace {
constexpr char kCacheMagic[8] = {'M', 'O', 'R', 'V', 'A', 'N', 'A', 'V'};

std::filesystem::path& CacheFolder() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

void Navigation::SetCacheFolder(std::filesystem::path folder) { CacheFolder() = std::move(folder); }

std::filesystem::path Navigation::CacheFile() const {
    const std::filesystem::path& folder = CacheFolder();
    if (folder.empty()) return {};
    // The scene name becomes a file name: anything but letters, digits, '-' and '_' is replaced.
    std::string name = world_.sceneName();
    if (name.empty()) return {};
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_') ch = '_';
    return folder / (name + ".navmesh");
}

bool Navigation::ReadCache(const std::filesystem::path& file, uint64_t key) {
    std::ifstream inFile(file, std::ios::binary);
    if (!inFile) return false;
    std::vector<char> bytes((std::istreambuf_iterator<char>(inFile)), std::istreambuf_iterator<char>());
    // magic, format, key, tile count, payload size, payload hash; then per tile its size and bytes.
    constexpr size_t kHeader = sizeof kCacheMagic + 4 + 8 + 4 + 8 + 8;
    auto reject = [&](const char* why) {
        Log::Warn("navmesh cache " + file.string() + " " + why + "; building the navmesh again");
        return false;
    };
    if (bytes.size() < kHeader) return reject("is cut short");
    size_t at = 0;
    auto take = [&](auto& v) {
        std::memcpy(&v, bytes.data() + at, sizeof v);
        at += sizeof v;
    };
    char magic[8];
    take(magic);
    uint32_t format = 0, count = 0;
    uint64_t storedKey = 0, payload = 0, payloadHash = 0;
    take(format);
    take(storedKey);
    take(count);
    take(payload);
    take(payloadHash);
    if (std::memcmp(magic, kCacheMagic, sizeof magic) != 0 || format != kCacheFormat) return reject("is not a navmesh cache");
    if (storedKey != key) return false;  // made from other geometry or settings: quietly made again
    if (payload != bytes.size() - kHeader) return reject("is damaged (wrong length)");
    Hash64 h;
    h.Bytes(bytes.data() + kHeader, payload);
    if (h.value != payloadHash) return reject("is damaged (its contents do not match)");
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t size = 0;
        if (bytes.size() - at < sizeof size) return reject("is damaged (a tile is cut short)");
        take(size);
        if (size == 0 || bytes.size() - at < size) return reject("is damaged (a tile is cut short)");
        DetourBlockOwner data(static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM)));
        std::memcpy(data.get(), bytes.data() + at, size);
        at += size;
        dtCompressedTileRef ref = 0;
        // The tile cache owns the data once it has taken the tile.
        if (dtStatusSucceed(tileCache_->addTile(data.get(), static_cast<int>(size), DT_COMPRESSEDTILE_FREE_DATA, &ref))) {
            data.release();
        } else {
            data.reset();
            // Start again from empty: the tiles read so far must not stay.
            dtCompressedTileRef refs[1];
            for (int k = 0; k < tileCache_->getTileCount(); ++k)
                if (const dtCompressedTile* t = tileCache_->getTile(k); t && t->header) {
                    refs[0] = tileCache_->getTileRef(t);
                    tileCache_->removeTile(refs[0], nullptr, nullptr);
                }
            return reject("holds a tile the navmesh cannot take");
        }
    }
    if (at != bytes.size()) return reject("is damaged (trailing bytes)");
    return true;
}

void Navigation::WriteCache(const std::filesystem::path& file, uint64_t key) const {
    std::string payload;
    uint32_t count = 0;
    for (int i = 0; i < tileCache_->getTileCount(); ++i) {
        const dtCompressedTile* t = tileCache_->getTile(i);
        if (!t || !t->header || !t->data) continue;
        const uint32_t size = static_cast<uint32_t>(t->dataSize);
        payload.append(reinterpret_cast<const char*>(&size), sizeof size);
        payload.append(reinterpret_cast<const char*>(t->data), size);
        ++count;
    }
    Hash64 h;
    h.Bytes(payload.data(), payload.size());
    std::string out(kCacheMagic, sizeof kCacheMagic);
    auto put = [&](const auto& v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(kCacheFormat);
    put(key);
    put(count);
    put(static_cast<uint64_t>(payload.size()));
    put(h.value);
    out += payload;
    // Written aside and renamed over, so a crash never leaves half a cache behind.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        f.flush();
        if (!f) {
            Log::WarnOnce("navmesh cache: cannot write " + temp.string());
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        Log::WarnOnce("navmesh cache: cannot write " + file.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
    }
}

// ---------------- queries ----------------

bool Navigation::Project(Vec3 point, Vec3 halfExtents, Vec3& result, dtPolyRef* ref) {
    EnsureBuilt();
    if (!built()) return false;
    dtPolyRef found = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(F(point), F(halfExtents), &filter_, &found, nearest)) || !found)
        return false;
    result = V(nearest);
    if (ref) *ref = found;
    return true;
}

bool Navigation::RandomPoint(Vec3 center, float radius, Vec3& result) {
    dtPolyRef startRef = 0;
    Vec3 start;
    if (!Project(center, Vec3(radius + kRandomPointSearchMargin, agentHeight_ * kRandomPointSearchHalfHeights, radius + kRandomPointSearchMargin), start, &startRef)) return false;
    g_random = &world_.random();
    for (int attempt = 0; attempt < kRandomPointAttempts; ++attempt) {
        dtPolyRef ref = 0;
        float pt[3];
        if (dtStatusFailed(query_->findRandomPointAroundCircle(startRef, F(start), radius, &filter_, DrawRandom, &ref, pt)))
            break;
        Vec3 p = V(pt);
        if (Distance(p, center) <= radius || Distance(Vec3(p.x, 0, p.z), Vec3(center.x, 0, center.z)) <= radius) {
            result = p;
            g_random = nullptr;
            return true;
        }
    }
    g_random = nullptr;
    if (Distance(start, center) > radius) return false;
    result = start;
    return true;
}

bool Navigation::CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
    corners.clear();
    dtPolyRef a = 0, b = 0;
    Vec3 pa, pb;
    Vec3 ext(kPathEndHalfWidth, agentHeight_, kPathEndHalfWidth);
    if (!Project(from, ext, pa, &a) || !Project(to, ext, pb, &b)) return false;
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    query_->findPath(a, b, F(pa), F(pb), &filter_, path, &count, kMaxPathPolys);
    if (count == 0) return false;
    Vec3 end = pb;
    if (path[count - 1] != b) query_->closestPointOnPoly(path[count - 1], F(pb), &end.x, nullptr);
    std::vector<float> straight(kMaxPathPolys * 3);
    int n = 0;
    query_->findStraightPath(F(pa), F(end), path, count, straight.data(), nullptr, nullptr, &n, kMaxPathPolys);
    for (int i = 0; i < n; ++i) corners.push_back(V(&straight[static_cast<size_t>(i) * 3]));
    return n > 0;
}

// ---------------- agents ----------------

void Navigation::AddAgent(NavMeshAgent& a) {
    if (a.slot_) return;
    auto slot = std::make_unique<AgentSlot>();
    slot->agent = &a;
    a.slot_ = slot.get();
    agents_.push_back(std::move(slot));
    // Placed on the mesh at once when there is one, so queries right after switching on work.
    if (crowd_) PlaceAgent(*a.slot_, a.transform().position());
}

void Navigation::RemoveAgent(NavMeshAgent& a) {
    AgentSlot* s = a.slot_;
    if (!s) return;
    UnplaceAgent(*s);
    a.slot_ = nullptr;
    agents_.erase(std::remove_if(agents_.begin(), agents_.end(), [&](auto& p) { return p.get() == s; }), agents_.end());
}

void Navigation::ApplyAgentParams(AgentSlot& s) {
    if (!crowd_ || s.crowdIndex < 0) return;
    NavMeshAgent& a = *s.agent;
    const dtCrowdAgent* ag = crowd_->getAgent(s.crowdIndex);
    dtCrowdAgentParams p = ag->params;
    float speed = (a.isStopped() || a.speed <= 0) ? 0.0f : a.speed;
    float radius = std::max(a.radius, kMinAgentRadius);
    if (p.maxSpeed == speed && p.maxAcceleration == a.acceleration && p.radius == radius && p.height == a.height) return;
    SizeAndSpeed(a, p);
    crowd_->updateAgentParameters(s.crowdIndex, &p);
}

bool Navigation::PlaceAgent(AgentSlot& s, Vec3 position) {
    UnplaceAgent(s);
    if (!crowd_) return false;
    NavMeshAgent& a = *s.agent;
    Vec3 onMesh;
    Vec3 feet = position - Vec3(0, a.baseOffset, 0);
    if (!Project(feet, Vec3(kPlacingHalfWidth, agentHeight_, kPlacingHalfWidth), onMesh)) {
        Log::WarnOnce("navigation agent on \"" + a.gameObject().Path() + "\" is not near the navmesh");
        return false;
    }
    dtCrowdAgentParams p{};
    SizeAndSpeed(a, p);
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = kAvoidanceQuality;
    p.separationWeight = kSeparationWeight;
    s.crowdIndex = crowd_->addAgent(F(onMesh), &p);
    if (s.crowdIndex < 0) return false;
    s.velocity = Vec3{};
    Transform& t = a.transform();
    t.SetPosition(onMesh + Vec3(0, a.baseOffset, 0));
    s.syncedVersion = t.version();
    if (s.hasTarget && !s.arrived) s.requestPending = true;
    return true;
}

void Navigation::UnplaceAgent(AgentSlot& s) {
    if (crowd_ && s.crowdIndex >= 0) crowd_->removeAgent(s.crowdIndex);
    s.crowdIndex = -1;
    s.velocity = Vec3{};
}

bool Navigation::SetDestination(AgentSlot& s, Vec3 target) {
    Vec3 projected;
    const Vec3 search(kDestinationSearchHalfWidth, agentHeight_ * kDestinationSearchHalfHeights, kDestinationSearchHalfWidth);
    if (!Project(target, search, projected)) return false;
    if (s.hasTarget && Distance(projected, s.target) < kSameDestination) return true;
    s.hasTarget = true;
    s.target = projected;
    s.requestPending = true;
    if (s.arrived) {
        // Stays put while the new point is still within reach of where it stands.
        const dtCrowdAgent* ag = s.crowdIndex >= 0 ? crowd_->getAgent(s.crowdIndex) : nullptr;
        float reach = std::max(s.agent->stoppingDistance, kArriveDistance);
        if (ag && Distance(V(ag->npos), projected) <= reach + kStayPutTolerance) s.requestPending = false;
        else s.arrived = false;
    }
    return true;
}

bool Navigation::Warp(AgentSlot& s, Vec3 position) {
    s.hasTarget = false;
    s.arrived = false;
    s.requestPending = false;
    EnsureBuilt();
    return PlaceAgent(s, position);
}

void Navigation::ResetPath(AgentSlot& s) {
    s.hasTarget = false;
    s.arrived = false;
    s.requestPending = false;
    if (crowd_ && s.crowdIndex >= 0) crowd_->resetMoveTarget(s.crowdIndex);
}

float Navigation::RemainingDistance(const AgentSlot& s) const {
    if (!s.hasTarget || s.arrived || !crowd_ || s.crowdIndex < 0) return 0;
    const dtCrowdAgent* ag = crowd_->getAgent(s.crowdIndex);
    Vec3 at = V(ag->npos);
    if (ag->ncorners == 0) return Distance(at, s.target);
    float total = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        Vec3 c = V(&ag->cornerVerts[i * 3]);
        total += Distance(at, c);
        at = c;
    }
    // Corners that stop short of the destination, or a path still being searched
    // that ends short of it, leave the straight gap to the destination.
    const bool searching = ag->targetState != DT_CROWDAGENT_TARGET_VALID;
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) || searching) total += Distance(at, s.target);
    return total;
}

NavMeshPathStatus Navigation::PathStatus(const AgentSlot& s) const {
    if (!s.hasTarget || !crowd_ || s.crowdIndex < 0) return NavMeshPathStatus::Invalid;
    if (s.arrived) return NavMeshPathStatus::Complete;
    // A destination sent since the last step has no search yet: what the crowd holds
    // belongs to the path before it.
    if (s.requestPending) return NavMeshPathStatus::Complete;
    const dtCrowdAgent* ag = crowd_->getAgent(s.crowdIndex);
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavMeshPathStatus::Invalid;
    // Partial only once the search for this destination has ended short of it.
    const bool searched = ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    return searched && ag->partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

// ---------------- obstacles ----------------

void Navigation::AddObstacle(NavMeshObstacle& o) {
    if (o.slot_) return;
    auto slot = std::make_unique<ObstacleSlot>();
    slot->obstacle = &o;
    o.slot_ = slot.get();
    obstacles_.push_back(std::move(slot));
}

void Navigation::RemoveObstacle(NavMeshObstacle& o) {
    ObstacleSlot* s = o.slot_;
    if (!s) return;
    if (tileCache_ && s->ref) tileCache_->removeObstacle(s->ref);
    o.slot_ = nullptr;
    obstacles_.erase(std::remove_if(obstacles_.begin(), obstacles_.end(), [&](auto& p) { return p.get() == s; }),
                     obstacles_.end());
}

bool Navigation::IsCarved(const ObstacleSlot& s) const {
    if (!tileCache_ || !s.ref) return false;
    const dtTileCacheObstacle* ob = tileCache_->getObstacleByRef(s.ref);
    return ob && ob->state == DT_OBSTACLE_PROCESSED;
}

void Navigation::UpdateObstacles() {
    bool changed = false;
    for (auto& sp : obstacles_) {
        ObstacleSlot& s = *sp;
        NavMeshObstacle& o = *s.obstacle;
        if (!o.carving) {
            if (s.ref) {
                tileCache_->removeObstacle(s.ref);
                s.ref = 0;
                changed = true;
            }
            continue;
        }
        const Transform& t = o.transform();
        Vec3 scale = t.lossyScale();
        Vec3 half = Vec3(std::abs(o.size.x * scale.x), std::abs(o.size.y * scale.y), std::abs(o.size.z * scale.z)) * 0.5f;
        Quat rot = t.rotation();
        Vec3 centre = t.position() + rot * Scale(o.center, scale);
        // The tile cache turns boxes about the vertical only: take the heading of the object's forward.
        Vec3 fwd = rot * Vec3::Forward();
        float yaw = std::atan2(fwd.x, fwd.z);
        // A leaf tipped on its side still covers its full height; extend the vertical by the tilt.
        Vec3 upDir = rot * Vec3::Up();
        if (std::abs(upDir.y) < kUprightCosine) half.y = std::max({half.x, half.y, half.z});
        // Agents keep their radius from the cut, as they do from walls.
        half.x += agentRadius_;
        half.z += agentRadius_;
        if (s.ref) {
            float turn = std::abs(std::remainder(yaw - s.placedYaw, 2 * kPi));
            if (Distance(centre, s.placedCenter) < kObstacleMoveThreshold && turn < kObstacleTurnThreshold &&
                Distance(half, s.placedHalf) < kObstacleResizeThreshold)
                continue;
            tileCache_->removeObstacle(s.ref);
            s.ref = 0;
        }
        // Detour's box turns the other way round from our left-handed heading.
        dtObstacleRef ref = 0;
        if (dtStatusSucceed(tileCache_->addBoxObstacle(F(centre), F(half), -yaw, &ref))) {
            s.ref = ref;
            s.placedCenter = centre;
            s.placedHalf = half;
            s.placedYaw = yaw;
            changed = true;
        }
    }
    if (!changed && !tileCache_) return;
    bool upToDate = false;
    int rounds = 0;
    bool rebuilt = changed;
    while (!upToDate && rounds++ < kMaxTileUpdatesPerStep) {
        tileCache_->update(0, navMesh_.get(), &upToDate);
        if (!upToDate) rebuilt = true;
    }
    if (!rebuilt) return;
    // The mesh under the agents changed: plan their paths again.
    for (auto& a : agents_)
        if (a->hasTarget && !a->arrived) a->requestPending = true;
}

// ---------------- the step ----------------

void Navigation::FixedStep(float dt) {
    EnsureBuilt();
    if (!crowd_) return;
    UpdateObstacles();
    for (auto& sp : agents_) {
        AgentSlot& s = *sp;
        NavMeshAgent& a = *s.agent;
        const Transform& t = a.transform();
        if (s.crowdIndex < 0) {
            PlaceAgent(s, t.position());
            if (s.crowdIndex < 0) continue;
        } else if (t.version() != s.syncedVersion) {
            // Moved by a script or a clip: carry on from there.
            PlaceAgent(s, t.position());
            if (s.crowdIndex < 0) continue;
        }
        ApplyAgentParams(s);
        if (s.requestPending && s.hasTarget) {
            s.requestPending = false;
            dtPolyRef ref = 0;
            Vec3 p;
            if (Project(s.target, Vec3(kPendingTargetHalfWidth, agentHeight_, kPendingTargetHalfWidth), p, &ref)) {
                const dtCrowdAgent* ag = crowd_->getAgent(s.crowdIndex);
                dtCrowdAgent* edit = crowd_->getEditableAgent(s.crowdIndex);
                // A destination nudged a little (a chased player) moves the path's end instead of replanning.
                if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0 &&
                    Distance(V(ag->targetPos), p) < kNudgeDistance &&
                    edit->corridor.moveTargetPosition(F(p), query_.get(), &filter_)) {
                    dtVcopy(edit->targetPos, edit->corridor.getTarget());
                    edit->targetRef = edit->corridor.getLastPoly();
                } else {
                    crowd_->requestMoveTarget(s.crowdIndex, ref, F(p));
                }
                s.arrived = false;
            }
        }
    }
    crowd_->update(dt, nullptr);
    FinishAgents(dt);
}

void Navigation::FinishAgents(float dt) {
    for (auto& sp : agents_) {
        AgentSlot& s = *sp;
        if (s.crowdIndex < 0) continue;
        NavMeshAgent& a = *s.agent;
        dtCrowdAgent* ag = crowd_->getEditableAgent(s.crowdIndex);
        Vec3 pos = V(ag->npos);
        bool standing = !s.hasTarget || s.arrived || a.isStopped() || a.speed <= 0;
        if (s.hasTarget && !s.arrived) {
            float reach = std::max(a.stoppingDistance, kArriveDistance);
            if (RemainingDistance(s) <= reach) {
                // Arrived only at the end of the whole path: while the full search
                // still runs, the path so far may end short (under a goal upstairs).
                if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->partial) {
                    s.arrived = true;
                    crowd_->resetMoveTarget(s.crowdIndex);
                }
                standing = true;  // at the end of what it can reach
            }
        }
        if (standing) {
            dtVset(ag->vel, 0, 0, 0);
            dtVset(ag->dvel, 0, 0, 0);
            dtVset(ag->nvel, 0, 0, 0);
            s.velocity = Vec3{};
        } else {
            s.velocity = V(ag->vel);
        }
        Transform& t = a.transform();
        t.SetPosition(pos + Vec3(0, a.baseOffset, 0));
        Vec3 flat(s.velocity.x, 0, s.velocity.z);
        if (a.updateRotation && flat.SqrLength() > kMinTurningSqrSpeed) {
            Quat want = Quat::LookRotation(flat.Normalized());
            t.SetRotation(morva::RotateTowards(t.rotation(), want, a.angularSpeed * dt));
        }
        s.syncedVersion = t.version();
    }
}

// ---------------- components ----------------

bool NavMeshAgent::SetDestination(Vec3 target) { return slot_ && Navigation::Of(world()).SetDestination(*slot_, target); }

Vec3 NavMeshAgent::destination() const { return slot_ && slot_->hasTarget ? slot_->target : transform().position(); }

Vec3 NavMeshAgent::velocity() const { return slot_ ? slot_->velocity : Vec3{}; }

float NavMeshAgent::remainingDistance() const { return slot_ ? Navigation::Of(world()).RemainingDistance(*slot_) : 0.0f; }

bool NavMeshAgent::hasPath() const { return slot_ && slot_->hasTarget && !slot_->arrived; }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return slot_ ? Navigation::Of(world()).PathStatus(*slot_) : NavMeshPathStatus::Invalid;
}

bool NavMeshAgent::Warp(Vec3 position) { return slot_ && Navigation::Of(world()).Warp(*slot_, position); }

void NavMeshAgent::ResetPath() {
    if (slot_) Navigation::Of(world()).ResetPath(*slot_);
}

bool NavMeshAgent::isOnNavMesh() const { return slot_ && slot_->crowdIndex >= 0; }

void NavMeshAgent::EngineEnable() {
    // Switched on again (the "off, move, on" teleport): placed where it now is, path cleared.
    Navigation::Of(world()).AddAgent(*this);
}

void NavMeshAgent::EngineDisable() { Navigation::Of(world()).RemoveAgent(*this); }

bool NavMeshObstacle::isCarved() const { return slot_ && Navigation::Of(world()).IsCarved(*slot_); }
void NavMeshObstacle::EngineEnable() { Navigation::Of(world()).AddObstacle(*this); }
void NavMeshObstacle::EngineDisable() { Navigation::Of(world()).RemoveObstacle(*this); }

namespace NavMesh {
void SetCacheFolder(const std::string& folder) { Navigation::SetCacheFolder(folder); }
void Build() { Navigation::Of(World::Current()).Build(); }
bool isBuilt() {
    Navigation& nav = Navigation::Of(World::Current());
    nav.EnsureBuilt();
    return nav.built();
}
bool SamplePosition(Vec3 point, Vec3& result, float maxDistance) {
    Vec3 found;
    if (!Navigation::Of(World::Current()).Project(point, Vec3::One() * maxDistance, found)) return false;
    if (Distance(found, point) > maxDistance) return false;
    result = found;
    return true;
}
bool RandomPoint(Vec3 center, float radius, Vec3& result) {
    return Navigation::Of(World::Current()).RandomPoint(center, radius, result);
}
bool CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
    return Navigation::Of(World::Current()).CalculatePath(from, to, corners);
}
}  // namespace NavMesh

MORVA_REGISTER(NavMeshSettings, Component)
MORVA_REGISTER(NavMeshAgent, Component)
MORVA_REGISTER(NavMeshObstacle, Component)

}  // namespace morva
