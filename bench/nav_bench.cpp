// Navigation costs: building the navmesh of a house-sized two-floor fixture
// (40 x 30 m, inner walls, a staircase), loading it as a scene, and agents
// walking it step by step.
// Measured in a Release build on the 15-core CI machine (busy): navmesh build
// of the two-floor house about 75-110 ms (303 polygons); scene load with its
// navmesh about 75 ms; a fixed step with 3 agents about 21 us, with 20 about 170 us.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation.h"

namespace morva {
namespace {

std::string Box(const std::string& name, Vec3 at, Vec3 size) {
    auto v = [](Vec3 p) { return "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "]"; };
    return R"({"name": ")" + name + R"(", "static": true, "position": )" + v(at) +
           R"(, "components": [{"type": "BoxCollider", "size": )" + v(size) + "}]}";
}

// Two 40 x 30 m floors 3 m apart, a grid of inner walls with doorways on each, and stairs between them.
std::string TwoFloorHouse(int agents) {
    std::string objects;
    auto add = [&](const std::string& o) { objects += (objects.empty() ? "" : ",") + o; };
    add(Box("Ground", {0, -0.1f, 0}, {40, 0.2f, 30}));
    add(Box("Upper", {4, 2.9f, 0}, {32, 0.2f, 30}));  // leaves a stairwell at x -20..-12
    int n = 0;
    for (float y : {0.0f, 3.0f})
        for (int i = -3; i <= 3; ++i) {
            float x = static_cast<float>(i) * 5.0f;
            if (y > 0 && x < -10) continue;
            // A wall across the house at x with two doorways.
            add(Box("W" + std::to_string(n++), {x, y + 1.25f, -10}, {0.2f, 2.5f, 9}));
            add(Box("W" + std::to_string(n++), {x, y + 1.25f, 2}, {0.2f, 2.5f, 11}));
            add(Box("W" + std::to_string(n++), {x, y + 1.25f, 12.5f}, {0.2f, 2.5f, 4}));
        }
    for (int s = 0; s < 15; ++s)
        add(Box("Stair" + std::to_string(s), {-16, 0.1f + 0.1f * static_cast<float>(s), -14 + 0.3f * static_cast<float>(s)},
                {3, 0.2f * static_cast<float>(s + 1), 0.3f}));
    for (int a = 0; a < agents; ++a)
        add(R"({"name": "Agent)" + std::to_string(a) + R"(", "position": [)" + std::to_string(-17 + a * 1.5f) +
            R"(, 0, 5], "components": [{"type": "NavMeshAgent", "speed": 3}]})");
    return "{\"objects\": [" + objects + "]}";
}

void BM_NavmeshBuildTwoFloors40x30(benchmark::State& state) {
    World world;
    SceneLoader(world).LoadText(TwoFloorHouse(0), "house.json");
    Navigation& nav = Navigation::Of(world);
    for (auto _ : state) nav.Build();
    state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_NavmeshBuildTwoFloors40x30)->Unit(benchmark::kMillisecond);

void BM_SceneLoadWithNavmesh(benchmark::State& state) {
    const std::string text = TwoFloorHouse(3);
    for (auto _ : state) {
        World world;
        SceneLoader(world).LoadText(text, "house.json");
        NavMesh::Build();
        benchmark::DoNotOptimize(NavMesh::isBuilt());
    }
}
BENCHMARK(BM_SceneLoadWithNavmesh)->Unit(benchmark::kMillisecond);

void BM_AgentsWalkingOneFixedStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    SceneLoader(world).LoadText(TwoFloorHouse(count), "house.json");
    world.Step(World::kFixedDeltaTime);
    std::vector<NavMeshAgent*> agents = world.FindComponents<NavMeshAgent>();
    int i = 0;
    for (auto _ : state) {
        // Each agent chases a far corner, as the enemy re-sends her target every step.
        for (NavMeshAgent* a : agents) a->SetDestination((i / 200) % 2 ? Vec3(17, 0, -13) : Vec3(17, 0, 13));
        world.Step(World::kFixedDeltaTime);
        ++i;
    }
}
BENCHMARK(BM_AgentsWalkingOneFixedStep)->Arg(3)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morva
