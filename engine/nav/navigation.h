// The navigation module over Recast/Detour: builds a tiled navmesh (with a
// tile cache, so obstacles can cut it) from the physics' static solid
// colliders, moves agents with a crowd in the fixed step, and answers path
// queries. Engine-internal: scripts use nav_mesh.h, nav_agent.h, nav_obstacle.h.
//
// Each fixed step, before the physics: rebuild if static geometry changed;
// apply obstacle changes (the touched tiles are rebuilt within the step);
// place new or teleported agents and pass on new destinations; advance the
// crowd; write the agents' poses to their objects.
#pragma once

#include <memory>
#include <string>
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

    // Builds from the current static geometry now.
    void Build();
    // Builds when static geometry changed since the last build.
    void EnsureBuilt();
    bool built() const { return navMesh_ != nullptr && polygonCount_ > 0; }
    int polygonCount() const { return polygonCount_; }
    // The built mesh, or nullptr (benchmarks compare against the library alone).
    dtNavMesh* navMesh() const { return navMesh_; }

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
    void Clear();
    bool PlaceAgent(AgentSlot& s, Vec3 position);
    void UnplaceAgent(AgentSlot& s);
    void ApplyAgentParams(AgentSlot& s);
    void UpdateObstacles();
    void FinishAgents(float dt);

    World& world_;
    uint64_t builtVersion_ = 0;
    int polygonCount_ = 0;
    float agentRadius_ = 0.35f;
    float agentHeight_ = 2.0f;
    float agentClimb_ = 0.4f;
    float cellHeight_ = 0.05f;
    dtNavMesh* navMesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtTileCache* tileCache_ = nullptr;
    bool tileCacheReady_ = false;  // its set-up succeeded
    struct Helpers;
    std::unique_ptr<Helpers> helpers_;
    dtQueryFilter filter_;
    std::vector<std::unique_ptr<AgentSlot>> agents_;
    std::vector<std::unique_ptr<ObstacleSlot>> obstacles_;
};

}  // namespace morva
