// The navigation module over Recast/Detour: builds a tiled navmesh (with a
// tile cache, so obstacles can cut it) from the physics' static solid
// colliders, moves agents with a crowd in the fixed step, and answers path
// queries. Engine-internal: scripts use nav_mesh.h, nav_agent.h, nav_obstacle.h.
//
// Each fixed step, before the physics: rebuild if static geometry changed;
// apply obstacle changes (the touched tiles are rebuilt within the step);
// place new or teleported agents and pass on new destinations; advance the
// crowd; write the agents' poses to their objects.
//
// Where each job lives: navigation_build.cpp the build in its steps and the
// tile updates; nav_cache.cpp the disk cache; navigation.cpp the step, queries,
// agents and obstacles; nav_build.h what those share; nav_owners.h the owners
// of the libraries' objects.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_owners.h"

namespace morva {

struct AgentSlot {
    NavMeshAgent* agent = nullptr;
    int crowdIndex = -1;
    bool hasTarget = false;
    bool arrived = false;
    bool requestPending = false;
    Vec3 target;
    Vec3 velocity;
    uint64_t syncedVersion = 0;
};

struct ObstacleSlot {
    NavMeshObstacle* obstacle = nullptr;
    dtObstacleRef ref = 0;
    Vec3 placedCenter;
    Vec3 placedHalf;
    float placedYaw = 0;
};

class Navigation : public Module {
public:
    explicit Navigation(World& world);
    ~Navigation() override;
    static Navigation& Of(World& world) { return world.GetModule<Navigation>(); }

    // Navigation runs before the physics in each fixed step.
    int order() const override { return -20; }
    void FixedStep(float dt) override;
    void SceneLoaded(const std::string& name) override;

    // Builds from the current static geometry now (read from the disk cache when it holds this geometry).
    void Build();
    // Brings the mesh up to date with static geometry changed since the last build: the tiles
    // under the change are made again, or the whole mesh when the change leaves its grid.
    void EnsureBuilt();
    // Where built meshes are kept on disk, one file per scene (empty: no disk cache). The
    // runner points it into the data folder.
    static void SetCacheFolder(std::filesystem::path folder);
    // Full builds, builds read from the disk cache and tile updates so far (tests, benchmarks).
    int buildCount() const { return buildCount_; }
    int cacheHits() const { return cacheHits_; }
    int tileUpdates() const { return tileUpdates_; }
    bool built() const { return navMesh_ != nullptr && polygonCount_ > 0; }
    int polygonCount() const { return polygonCount_; }
    // The built mesh, or nullptr (benchmarks compare against the library alone).
    dtNavMesh* navMesh() const { return navMesh_.get(); }

    bool Project(Vec3 point, Vec3 halfExtents, Vec3& result, dtPolyRef* ref = nullptr);
    bool RandomPoint(Vec3 center, float radius, Vec3& result);
    bool CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);

    void AddAgent(NavMeshAgent& a);
    void RemoveAgent(NavMeshAgent& a);
    bool SetDestination(AgentSlot& s, Vec3 target);
    bool Warp(AgentSlot& s, Vec3 position);
    void ResetPath(AgentSlot& s);
    float RemainingDistance(const AgentSlot& s) const;
    NavMeshPathStatus PathStatus(const AgentSlot& s) const;

    void AddObstacle(NavMeshObstacle& o);
    void RemoveObstacle(NavMeshObstacle& o);
    bool IsCarved(const ObstacleSlot& s) const;

private:
    struct Input;
    struct Layout;
    // (tile index ty * tiles across + tx, triangle index)
    using TileTriangle = std::pair<int64_t, int>;
    // The steps of a build, in order.
    bool GatherInput(Input& in);                        // the static solid geometry
    bool LayOut(const Input& in, Layout& layout) const;  // the Recast config and tile grid
    std::vector<TileTriangle> ListTileTriangles(const Input& in, const Layout& layout) const;
    static int MaxTiles(const std::vector<TileTriangle>& tileTriangles);
    bool MakeTileCache(const Layout& layout, int maxTiles);
    void MakeTiles(const Input& in, const Layout& layout, const std::vector<TileTriangle>& tileTriangles, int maxTiles);
    void MakeQueryAndCrowd();
    bool RasterizeTile(const Input& in, const Layout& layout, int tx, int ty, const std::vector<int>& tileTris);
    bool UpdateTiles(const std::vector<std::pair<Vec3, Vec3>>& changes);
    void CountPolygons();
    std::filesystem::path CacheFile() const;
    bool ReadCache(const std::filesystem::path& file, uint64_t key);
    void WriteCache(const std::filesystem::path& file, uint64_t key) const;
    void Clear();
    bool PlaceAgent(AgentSlot& s, Vec3 position);
    void UnplaceAgent(AgentSlot& s);
    void ApplyAgentParams(AgentSlot& s);
    void UpdateObstacles();
    void FinishAgents(float dt);

    World& world_;
    uint64_t builtVersion_ = 0;
    int buildCount_ = 0;
    int cacheHits_ = 0;
    int tileUpdates_ = 0;
    // The rest of the NavMeshSettings as the last build read them.
    float cellSize_ = 0.1f;
    float agentSlope_ = 45;
    int tileSize_ = 48;
    int polygonCount_ = 0;
    float agentRadius_ = 0.35f;
    float agentHeight_ = 2.0f;
    float agentClimb_ = 0.4f;
    float cellHeight_ = 0.05f;
    NavMeshOwner navMesh_;
    NavMeshQueryOwner query_;
    CrowdOwner crowd_;
    TileCacheOwner tileCache_;
    struct Helpers;
    std::unique_ptr<Helpers> helpers_;
    dtQueryFilter filter_;
    std::vector<std::unique_ptr<AgentSlot>> agents_;
    std::vector<std::unique_ptr<ObstacleSlot>> obstacles_;
};

}  // namespace morva
