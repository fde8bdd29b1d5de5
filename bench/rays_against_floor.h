// A batch of ray casts timed beside the library's own casts over the very same
// collision objects, for the ray benchmarks of the room and of the house.
#pragma once

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"

namespace morva {

using RayList = std::vector<std::pair<Vec3, Vec3>>;  // origin, direction

// Our casts and, over the very same collision objects, the library's own cast
// with a plain closest-hit callback (no layers, triggers or containing
// colliders): the floor ours is measured against. Kept out of line so an
// instruction counter can be pointed at each (valgrind --tool=callgrind
// --toggle-collect='*OurRays*' or '*LibraryRays*').
[[gnu::noinline]] inline int OurRays(const RayList& rays, float length) {
    int hits = 0;
    RaycastHit hit;
    for (auto& [o, d] : rays) hits += Physics::Raycast(o, d, hit, length);
    return hits;
}

[[gnu::noinline]] inline int LibraryRays(const btCollisionWorld& world, const RayList& rays, float length) {
    int hits = 0;
    for (auto& [o, d] : rays) {
        Vec3 to = o + d.Normalized() * length;
        btVector3 from(o.x, o.y, o.z), end(to.x, to.y, to.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, end);
        cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
        world.rayTest(from, end, cb);
        hits += cb.hasHit();
    }
    return hits;
}

// Times ours as the benchmark's own time and the library's floor beside it, in
// the same run.
inline void RaysAgainstTheFloor(benchmark::State& state, World& world, const RayList& rays, float length) {
    world.MakeCurrent();
    const btCollisionWorld& library = PhysicsWorld::Of(world).collisionWorld();
    int hits = 0, floorHits = 0;
    double ours = 0, floor = 0;
    uint64_t runs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        hits = OurRays(rays, length);
        auto t1 = std::chrono::steady_clock::now();
        floorHits = LibraryRays(library, rays, length);
        auto t2 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        floor += std::chrono::duration<double>(t2 - t1).count();
        ++runs;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    if (runs == 0) return;
    state.counters["hits"] = hits;
    state.counters["floor_hits"] = floorHits;
    state.counters["ours_us"] = ours / static_cast<double>(runs) * 1e6;
    state.counters["floor_us"] = floor / static_cast<double>(runs) * 1e6;
    state.counters["ratio"] = floor > 0 ? ours / floor : 0;
}

}  // namespace morva
