// Navigation: the walkable area of the house, worked out from its static
// solid geometry when a scene loads (up-facing surfaces of colliders on
// objects marked "static", shrunk by the agent's radius), the agents that
// walk it, and the obstacles that cut holes in it.
//
// Tuning sits on a NavMeshSettings component somewhere in the scene (the
// first one found); without one the defaults below fit a house.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"

namespace morva {

class NavMeshSettings : public Component {
public:
    // Metres: how far agents keep from walls, how much headroom they need, the highest step.
    float agentRadius = 0.35f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    // Steepest walkable slope, degrees.
    float agentSlope = 45;
    // Size of the sampling grid, metres: smaller follows walls more closely and builds slower.
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    // Cells along one side of a tile; obstacles rebuild only the tiles they touch.
    int tileSize = 48;
    // Metres across the navigable world, a cube centred on the origin: a static
    // object outside it stops the navmesh build with an error naming the object
    // (a stray coordinate would otherwise make a grid of millions of tiles).
    float worldSize = 2000;

    static void Reflect(TypeBuilder<NavMeshSettings>& t) {
        t.Field("agentRadius", &NavMeshSettings::agentRadius)
            .Field("agentHeight", &NavMeshSettings::agentHeight)
            .Field("agentClimb", &NavMeshSettings::agentClimb)
            .Field("agentSlope", &NavMeshSettings::agentSlope)
            .Field("cellSize", &NavMeshSettings::cellSize)
            .Field("cellHeight", &NavMeshSettings::cellHeight)
            .Field("tileSize", &NavMeshSettings::tileSize)
            .Field("worldSize", &NavMeshSettings::worldSize);
    }
};

namespace NavMesh {
// (Re)builds the navmesh from the current static geometry. It is built by
// itself when a scene loads and whenever static geometry changed before a step.
void Build();
// Keeps built navmeshes in `folder`, one file per scene, keyed by the geometry and
// settings they were made from (a file that does not match or is damaged is made
// again). Empty: no disk cache.
void SetCacheFolder(const std::string& folder);
// True once a navmesh with at least one walkable polygon exists.
bool isBuilt();
// The nearest navigable point within `maxDistance` metres of `point`.
bool SamplePosition(Vec3 point, Vec3& result, float maxDistance);
// A random navigable point within `radius` metres of `center` (on the world's seeded random source).
bool RandomPoint(Vec3 center, float radius, Vec3& result);
// The corners of the shortest path from `from` to `to`; false when no path (partial paths return true and end short).
bool CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);
}  // namespace NavMesh

}  // namespace morva
