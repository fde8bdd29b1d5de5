// Physics costs: a thousand ray casts against a furnished room (beside the
// library's own casts over the same objects), and one fixed step with 200
// free bodies and three agents walking.
// Measured in a Release build on the 15-core CI machine (busy): 1,000 rays of
// 13 m among 200 pieces of furniture about 1.7 ms; one fixed step with 200
// tumbling crates and 3 agents about 0.5-0.6 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "rays_against_floor.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace morva {
namespace {

std::string V(Vec3 p) { return "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "]"; }

// A 40 x 30 m floor with 200 pieces of static furniture, `bodies` free crates above it and `agents` walkers.
std::string FurnishedRoom(int bodies, int agents) {
    std::string objects = R"({"name": "Floor", "static": true, "position": [0, -0.1, 0],
                              "components": [{"type": "BoxCollider", "size": [40, 0.2, 30]}]})";
    Random r(7);
    for (int i = 0; i < 200; ++i) {
        Vec3 at(r.Range(-19, 19), 0.5f, r.Range(-14, 14));
        objects += R"(, {"name": "Furniture)" + std::to_string(i) + R"(", "static": true, "position": )" + V(at) +
                   R"(, "components": [{"type": "BoxCollider", "size": [0.8, 1, 0.8]}]})";
    }
    for (int i = 0; i < bodies; ++i) {
        Vec3 at(-15 + static_cast<float>(i % 20) * 1.5f, 3 + static_cast<float>(i / 20) * 0.6f, -12 + static_cast<float>(i % 7));
        objects += R"(, {"name": "Crate)" + std::to_string(i) + R"(", "position": )" + V(at) +
                   R"(, "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}, {"type": "Rigidbody"}]})";
    }
    for (int i = 0; i < agents; ++i)
        objects += R"(, {"name": "Agent)" + std::to_string(i) + R"(", "position": [)" + std::to_string(-18 + i) +
                   R"(, 0, 13], "components": [{"type": "NavMeshAgent"}]})";
    return "{\"objects\": [" + objects + "]}";
}

void BM_Raycasts1000(benchmark::State& state) {
    World world;
    SceneLoader(world).LoadText(FurnishedRoom(0, 0), "room.json");
    world.Step(World::kFixedDeltaTime);
    Random r(3);
    std::vector<std::pair<Vec3, Vec3>> rays;
    for (int i = 0; i < 1000; ++i)
        rays.push_back({Vec3(r.Range(-18, 18), 1.2f, r.Range(-13, 13)),
                        Vec3(r.Range(-1, 1), r.Range(-0.3f, 0.1f), r.Range(-1, 1))});
    RaysAgainstTheFloor(state, world, rays, 13.0f);
    state.SetLabel("1000 rays of 13 m; ours and the library's closest hit alone");
}
BENCHMARK(BM_Raycasts1000)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_FixedStep200Bodies3Agents(benchmark::State& state) {
    World world;
    SceneLoader(world).LoadText(FurnishedRoom(200, 3), "room.json");
    std::vector<NavMeshAgent*> agents = world.FindComponents<NavMeshAgent>();
    int i = 0;
    for (auto _ : state) {
        for (NavMeshAgent* a : agents) a->SetDestination((i / 150) % 2 ? Vec3(18, 0, -13) : Vec3(-18, 0, 13));
        // Keep the crates awake and tumbling: every few seconds they are thrown up again.
        if (i % 150 == 0)
            for (Rigidbody* rb : world.FindComponents<Rigidbody>()) rb->SetVelocity({0, 6, 0});
        world.Step(World::kFixedDeltaTime);
        ++i;
    }
}
BENCHMARK(BM_FixedStep200Bodies3Agents)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morva
