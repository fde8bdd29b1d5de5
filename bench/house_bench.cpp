// Cost of a frame of the whole house headless (every script, physics,
// navigation, Morva patrolling) side by side with the floor the libraries set
// for the same house: Bullet's step over the same collision objects in a plain
// library world, and Detour's crowd walking one agent over the same navmesh
// through the same patrol points. Also the allocations of a steady frame and
// the frame with more agents walking the house.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>

#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/enemy/morva_controller.h"
#include "rays_against_floor.h"

// Every allocation of the process goes through these, so a frame's count covers
// the libraries' own allocations as well as ours.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<uint64_t> g_allocations{0};

// Blocks allocated while `g_watching` is set, until they are freed: what a reload
// leaves behind is what it allocated and is still there reloads later. An
// open-addressed table from the heap's own allocator, guarded by a spin lock,
// since other threads allocate too.
struct Watched {
    void* p;
    size_t size;
};
constexpr size_t kWatchSlots = size_t(1) << 21;
void* const kGone = reinterpret_cast<void*>(1);
Watched* g_watched = nullptr;
std::atomic<bool> g_watching{false};
std::atomic<bool> g_everWatched{false};
std::atomic_flag g_watchLock = ATOMIC_FLAG_INIT;
size_t g_watchOverflow = 0;

size_t WatchSlot(void* p) { return (reinterpret_cast<uintptr_t>(p) >> 4) * 11400714819323198485ull >> (64 - 21); }
void LockWatch() { while (g_watchLock.test_and_set(std::memory_order_acquire)) {} }
void UnlockWatch() { g_watchLock.clear(std::memory_order_release); }
}  // namespace


namespace {
void Watch(void* p, size_t size) {
    if (!p || !g_watching.load(std::memory_order_relaxed)) return;
    LockWatch();
    size_t i = WatchSlot(p);
    for (size_t probes = 0; g_watched[i].p && g_watched[i].p != kGone; ++probes) {
        if (probes == kWatchSlots) { ++g_watchOverflow; UnlockWatch(); return; }
        i = (i + 1) & (kWatchSlots - 1);
    }
    g_watched[i] = {p, size};
    UnlockWatch();
}
void Unwatch(void* p) {
    if (!p || !g_everWatched.load(std::memory_order_relaxed)) return;
    LockWatch();
    for (size_t i = WatchSlot(p); g_watched[i].p; i = (i + 1) & (kWatchSlots - 1))
        if (g_watched[i].p == p) {
            g_watched[i].p = kGone;
            break;
        }
    UnlockWatch();
}
void StartWatching() {
    if (!g_watched) g_watched = static_cast<Watched*>(__libc_calloc(kWatchSlots, sizeof(Watched)));
    g_everWatched = true;
    g_watching = true;
}
void StopWatching() { g_watching = false; }
// Bytes and blocks still allocated of those watched.
void WatchedLeft(size_t& bytes, size_t& blocks) {
    bytes = blocks = 0;
    LockWatch();
    for (size_t i = 0; i < kWatchSlots; ++i)
        if (g_watched[i].p && g_watched[i].p != kGone) {
            bytes += g_watched[i].size;
            ++blocks;
        }
    UnlockWatch();
}
}  // namespace

extern "C" {
void* malloc(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = __libc_malloc(size);
    Watch(p, size);
    return p;
}
void* calloc(size_t count, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = __libc_calloc(count, size);
    Watch(p, count * size);
    return p;
}
void* realloc(void* p, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Unwatch(p);
    void* q = __libc_realloc(p, size);
    Watch(q, size);
    return q;
}
void* memalign(size_t alignment, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = __libc_memalign(alignment, size);
    Watch(p, size);
    return p;
}
void* aligned_alloc(size_t alignment, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = __libc_memalign(alignment, size);
    Watch(p, size);
    return p;
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = __libc_memalign(alignment, size);
    Watch(p, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) {
    Unwatch(p);
    __libc_free(p);
}
}

namespace morva {
namespace {

using Clock = std::chrono::steady_clock;

// The house with the day under way: the player up, Morva walking her patrol.
bool WakeTheHouse(World& world) {
    auto result = world.LoadSceneNow("Scene");
    if (!result.ok) return false;
    if (GameObject* player = world.FindIncludingInactive("Player")) player->SetActive(true);
    GameObject* her = world.FindIncludingInactive("Morva");
    auto* morva = her ? her->GetComponent<EnemyAIMorva>() : nullptr;
    if (!morva) return false;
    morva->SetEnabled(true);
    world.Run(2.0f);  // she has started and is under way
    return true;
}

std::vector<Vec3> PatrolPoints(World& world) {
    std::vector<Vec3> points;
    for (int i = 1; i <= 16; ++i)
        if (GameObject* o = world.FindIncludingInactive("Nav" + std::to_string(i))) points.push_back(o->transform().position());
    return points;
}

bool IsMorva(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->name() == "Morva") return true;
    return false;
}

// The house's collision objects copied into a plain library world (the library's
// own dispatcher and pair handling), Morva's following a Detour crowd agent that
// walks her patrol points over the house's navmesh.
class LibrariesAlone {
public:
    bool Build(World& world) {
        PhysicsWorld& physics = PhysicsWorld::Of(world);
        physics.SyncTransforms();
        config_ = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
        broadphase_ = std::make_unique<btDbvtBroadphase>();
        solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
        dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
        dynamics_->setGravity(btVector3(0, -9.81f, 0));
        dynamics_->setForceUpdateAllAabbs(false);

        GameObject* her = world.FindIncludingInactive("Morva");
        if (!her) return false;
        const btCollisionWorld& source = physics.collisionWorld();
        const btTransform herPose = Pose(*her);
        for (int i = 0; i < source.getNumCollisionObjects(); ++i) {
            const btCollisionObject* from = source.getCollisionObjectArray()[i];
            const btBroadphaseProxy* proxy = from->getBroadphaseHandle();
            std::unique_ptr<btCollisionObject> copy;
            if (const btRigidBody* body = btRigidBody::upcast(from); body && !body->isStaticOrKinematicObject()) {
                float mass = body->getInvMass() > 0 ? 1.0f / body->getInvMass() : 1.0f;
                btVector3 inertia(0, 0, 0);
                btCollisionShape* shape = Clone(body->getCollisionShape());
                shape->calculateLocalInertia(mass, inertia);
                auto rb = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
                rb->setWorldTransform(body->getWorldTransform());
                dynamics_->addRigidBody(rb.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
                copy = std::move(rb);
            } else {
                copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(Clone(from->getCollisionShape()));
                copy->setWorldTransform(from->getWorldTransform());
                copy->setCollisionFlags(from->getCollisionFlags());
                copy->setActivationState(from->getActivationState());
                dynamics_->addCollisionObject(copy.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
            }
            auto* owner = static_cast<const PhysicsOwner*>(from->getUserPointer());
            if (owner && owner->collider && IsMorva(owner->collider->gameObject()))
                followers_.push_back({copy.get(), herPose.inverse() * from->getWorldTransform()});
            objects_.push_back(std::move(copy));
        }

        Navigation& nav = Navigation::Of(world);
        if (!nav.navMesh()) return false;
        patrol_ = PatrolPoints(world);
        if (patrol_.empty()) return false;
        crowd_.reset(dtAllocCrowd());
        crowd_->init(8, 0.5f, nav.navMesh());
        query_ = crowd_->getNavMeshQuery();
        filter_.setIncludeFlags(0xffff);
        dtCrowdAgentParams p{};
        p.radius = 0.35f;
        p.height = 2.0f;
        p.maxAcceleration = 8;
        p.maxSpeed = 3.5f;
        p.collisionQueryRange = p.radius * 12;
        p.pathOptimizationRange = p.radius * 30;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = 3;
        p.separationWeight = 2;
        Vec3 start = her->transform().position();
        float at[3];
        dtPolyRef ref = 0;
        const float ext[3] = {1, 2, 1};
        query_->findNearestPoly(&start.x, ext, &filter_, &ref, at);
        agent_ = crowd_->addAgent(at, &p);
        if (agent_ < 0) return false;
        NextPoint();
        return true;
    }

    ~LibrariesAlone() {
        if (dynamics_)
            for (auto& o : objects_) dynamics_->removeCollisionObject(o.get());
    }

    void Step(float dt) {
        const dtCrowdAgent* ag = crowd_->getAgent(agent_);
        if (dtVdist(ag->npos, target_) < 0.5f) NextPoint();
        crowd_->update(dt, nullptr);
        btTransform pose(btQuaternion::getIdentity(), btVector3(ag->npos[0], ag->npos[1], ag->npos[2]));
        for (auto& [object, local] : followers_) {
            object->setWorldTransform(pose * local);
            dynamics_->updateSingleAabb(object);
        }
        dynamics_->stepSimulation(dt, 0, dt);
    }

private:
    // A copy of a shape this world owns (the house frees its own shapes when colliders switch off).
    btCollisionShape* Clone(const btCollisionShape* from) {
        std::unique_ptr<btCollisionShape> shape;
        switch (from->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                shape = std::make_unique<btBoxShape>(static_cast<const btBoxShape*>(from)->getHalfExtentsWithMargin());
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                shape = std::make_unique<btSphereShape>(static_cast<const btSphereShape*>(from)->getRadius());
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                auto* c = static_cast<const btCapsuleShape*>(from);
                float r = c->getRadius(), h = 2 * c->getHalfHeight();
                if (c->getUpAxis() == 0) shape = std::make_unique<btCapsuleShapeX>(r, h);
                else if (c->getUpAxis() == 2) shape = std::make_unique<btCapsuleShapeZ>(r, h);
                else shape = std::make_unique<btCapsuleShape>(r, h);
                break;
            }
            case CONVEX_HULL_SHAPE_PROXYTYPE: {
                auto* c = static_cast<const btConvexHullShape*>(from);
                auto hull = std::make_unique<btConvexHullShape>();
                for (int i = 0; i < c->getNumPoints(); ++i) hull->addPoint(c->getUnscaledPoints()[i], false);
                hull->recalcLocalAabb();
                shape = std::move(hull);
                break;
            }
            case COMPOUND_SHAPE_PROXYTYPE: {
                auto* c = static_cast<const btCompoundShape*>(from);
                auto compound = std::make_unique<btCompoundShape>();
                for (int i = 0; i < c->getNumChildShapes(); ++i)
                    compound->addChildShape(c->getChildTransform(i), Clone(c->getChildShape(i)));
                shape = std::move(compound);
                break;
            }
            case TRIANGLE_MESH_SHAPE_PROXYTYPE: {
                auto* c = static_cast<const btBvhTriangleMeshShape*>(from);
                struct Copy : btInternalTriangleIndexCallback {
                    btTriangleMesh* mesh;
                    void internalProcessTriangleIndex(btVector3* t, int, int) override { mesh->addTriangle(t[0], t[1], t[2]); }
                } copy;
                auto mesh = std::make_unique<btTriangleMesh>();
                copy.mesh = mesh.get();
                btVector3 big(1e6f, 1e6f, 1e6f);
                c->getMeshInterface()->InternalProcessAllTriangles(&copy, -big, big);
                shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
                meshes_.push_back(std::move(mesh));
                break;
            }
            default: shape = std::make_unique<btSphereShape>(0.001f); break;  // not used by the house
        }
        shape->setMargin(from->getMargin());
        shapes_.push_back(std::move(shape));
        return shapes_.back().get();
    }

    static btTransform Pose(GameObject& o) {
        Vec3 p = o.transform().position();
        Quat q = o.transform().rotation();
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
    }
    void NextPoint() {
        Vec3 goal = patrol_[next_++ % patrol_.size()];
        const float ext[3] = {2, 4, 2};
        dtPolyRef ref = 0;
        query_->findNearestPoly(&goal.x, ext, &filter_, &ref, target_);
        if (ref) crowd_->requestMoveTarget(agent_, ref, target_);
    }

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<std::pair<btCollisionObject*, btTransform>> followers_;
    CrowdOwner crowd_;
    const dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    std::vector<Vec3> patrol_;
    size_t next_ = 0;
    float target_[3] = {0, 0, 0};
    int agent_ = -1;
};

// Kept out of line so an instruction counter can be pointed at each
// (valgrind --tool=callgrind --toggle-collect='*HouseFrame*' or '*FloorStep*').
[[gnu::noinline]] void HouseFrame(World& world) { world.Step(World::kFixedDeltaTime); }
[[gnu::noinline]] void FloorStep(LibrariesAlone& floor) { floor.Step(World::kFixedDeltaTime); }

// One house frame and one libraries-alone step per iteration, timed apart: the
// counters give each and their ratio, measured side by side in the same run.
void BM_HouseFrameAgainstLibrariesAlone(benchmark::State& state) {
    World world;
    if (!WakeTheHouse(world)) {
        state.SkipWithError("the house scene did not load");
        return;
    }
    LibrariesAlone floor;
    if (!floor.Build(world)) {
        state.SkipWithError("the house has no navmesh or no Morva");
        return;
    }
    for (int i = 0; i < 50; ++i) floor.Step(World::kFixedDeltaTime);  // under way as the house is
    double houseSeconds = 0, floorSeconds = 0;
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        uint64_t before = g_allocations.load(std::memory_order_relaxed);
        auto t0 = Clock::now();
        HouseFrame(world);
        auto t1 = Clock::now();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        FloorStep(floor);
        auto t2 = Clock::now();
        houseSeconds += std::chrono::duration<double>(t1 - t0).count();
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
    }
    if (frames == 0) return;
    state.counters["house_us"] = houseSeconds / static_cast<double>(frames) * 1e6;
    state.counters["floor_us"] = floorSeconds / static_cast<double>(frames) * 1e6;
    state.counters["ratio"] = floorSeconds > 0 ? houseSeconds / floorSeconds : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.SetLabel("house frame (Morva patrolling) and Bullet step + Detour crowd alone, per 0.02 s");
}
BENCHMARK(BM_HouseFrameAgainstLibrariesAlone)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Allocations of a steady house frame. The house is first played for two
// minutes, long enough for Morva to catch the player once and for the day to
// be reset and start again, so that what a world makes once (handles, clip
// states, sound names, warnings' texts) is made; then a minute of frames is
// counted. What still allocates there: objects she instantiates (the bear trap
// she drops), the first play of a clip or voice count not reached before, and
// the physics world's rebuild of its slots when colliders come and go.
void BM_HouseSteadyFrameAllocations(benchmark::State& state) {
    World world;
    if (!WakeTheHouse(world)) {
        state.SkipWithError("the house scene did not load");
        return;
    }
    world.Run(120.0f);
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        uint64_t before = g_allocations.load(std::memory_order_relaxed);
        HouseFrame(world);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    if (frames) state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.SetLabel("allocations per house frame after two minutes of play");
}
BENCHMARK(BM_HouseSteadyFrameAllocations)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The house frame with 1, 5 or 20 agents walking: Morva and others sent round her patrol points.
void BM_HouseFrameWithAgents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    if (!WakeTheHouse(world)) {
        state.SkipWithError("the house scene did not load");
        return;
    }
    std::vector<Vec3> patrol = PatrolPoints(world);
    GameObject* her = world.Find("Morva");
    if (patrol.empty() || !her) {
        state.SkipWithError("the house has no patrol points");
        return;
    }
    std::vector<NavMeshAgent*> walkers;
    for (int i = 1; i < count; ++i) {
        GameObject* o = world.CreateObject("Walker" + std::to_string(i));
        o->transform().SetPosition(patrol[static_cast<size_t>(i) % patrol.size()]);
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->radius = 0.35f;
        capsule->height = 1.8f;
        capsule->center = Vec3(0, 0.9f, 0);
        auto* agent = o->AddComponent<NavMeshAgent>();
        agent->speed = 2.5f;
        walkers.push_back(agent);
    }
    std::vector<size_t> next(walkers.size());
    for (size_t i = 0; i < walkers.size(); ++i) next[i] = i + 2;
    world.Run(1.0f);
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < walkers.size(); ++i)
            if (!walkers[i]->hasPath() || walkers[i]->remainingDistance() < 0.5f)
                walkers[i]->SetDestination(patrol[next[i]++ % patrol.size()]);
        uint64_t before = g_allocations.load(std::memory_order_relaxed);
        world.Step(World::kFixedDeltaTime);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    if (frames) state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.SetLabel(std::to_string(count) + " agent(s) walking the house");
}
BENCHMARK(BM_HouseFrameWithAgents)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

// A thousand rays of 20 m through the house as Morva's eyes and the doors' probes cast them:
// from about head height at her patrol points, in all directions, level or downward.
void BM_HouseRaycasts1000(benchmark::State& state) {
    World world;
    if (!WakeTheHouse(world)) {
        state.SkipWithError("the house scene did not load");
        return;
    }
    std::vector<Vec3> patrol = PatrolPoints(world);
    if (patrol.empty()) {
        state.SkipWithError("the house has no patrol points");
        return;
    }
    Random r(11);
    RayList rays;
    for (int i = 0; i < 1000; ++i) {
        Vec3 at = patrol[static_cast<size_t>(i) % patrol.size()];
        rays.push_back({at + Vec3(r.Range(-0.5f, 0.5f), r.Range(1.0f, 1.8f), r.Range(-0.5f, 0.5f)),
                        Vec3(r.Range(-1, 1), r.Range(-0.5f, 0.2f), r.Range(-1, 1))});
    }
    RaysAgainstTheFloor(state, world, rays, 20.0f);
    state.SetLabel("1000 rays of 20 m in the house; ours and the library's closest hit alone");
}
BENCHMARK(BM_HouseRaycasts1000)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace morva

namespace morva {
namespace {

// Loading the house and running its first frame, with the navmesh cache cold
// (no file: built from the geometry and written) or warm (read back).
void BM_HouseLoad(benchmark::State& state) {
    const bool warm = state.range(0) == 1;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("morva-bench-navmesh-" + std::to_string(::getpid()));
    NavMesh::SetCacheFolder(folder.string());
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (warm) {
        World first;
        if (!first.LoadSceneNow("Scene").ok) {
            state.SkipWithError("the house scene did not load");
            return;
        }
    }
    int builds = 0, hits = 0, updates = 0, loads = 0;
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            std::filesystem::remove_all(folder, ec);
            state.ResumeTiming();
        }
        World world;
        if (!world.LoadSceneNow("Scene").ok) {
            state.SkipWithError("the house scene did not load");
            break;
        }
        world.Step(World::kFixedDeltaTime);
        Navigation& nav = Navigation::Of(world);
        builds += nav.buildCount();
        hits += nav.cacheHits();
        updates += nav.tileUpdates();
        ++loads;
        state.PauseTiming();  // the world's teardown is not part of the load
        {
            World discard;
            (void)discard;
        }
        state.ResumeTiming();
    }
    if (loads) {
        state.counters["navmesh_builds"] = static_cast<double>(builds) / loads;
        state.counters["cache_reads"] = static_cast<double>(hits) / loads;
        state.counters["tile_updates"] = static_cast<double>(updates) / loads;
    }
    NavMesh::SetCacheFolder("");
    std::filesystem::remove_all(folder, ec);
    state.SetLabel(warm ? "scene load + first frame, warm navmesh cache" : "scene load + first frame, cold navmesh cache");
}
BENCHMARK(BM_HouseLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morva

namespace morva {
namespace {

// Loading the house again and again in one world, as the game does from the menu:
// the heap in use after each reload should not grow (bytes_left_per_reload, which
// also moves with what the scene holds at that moment), and nothing the middle
// reloads allocate may still be there after the last ones replaced their scene
// (bytes_outliving_reloads, blocks_outliving_reloads).
void BM_HouseReload(benchmark::State& state) {
    World world;
    auto inUse = [] { return static_cast<double>(mallinfo2().uordblks); };
    auto reload = [&] {
        bool ok = world.LoadSceneNow("Scene").ok;
        world.Run(0.2f);
        return ok;
    };
    // The first loads fill what lives for the whole process (generated sounds and patterns, names).
    for (int i = 0; i < 2; ++i)
        if (!reload()) {
            state.SkipWithError("the house scene did not load");
            return;
        }
    const double before = inUse();
    int reloads = 0;
    for (auto _ : state) {
        if (reloads == 1) StartWatching();
        reload();
        if (reloads == 4) StopWatching();
        ++reloads;
    }
    StopWatching();
    const double after = inUse();
    if (reloads >= 7) {
        size_t bytes = 0, blocks = 0;
        WatchedLeft(bytes, blocks);
        state.counters["bytes_outliving_reloads"] = static_cast<double>(bytes);
        state.counters["blocks_outliving_reloads"] = static_cast<double>(blocks);
        if (g_watchOverflow) state.SkipWithError("the watch table filled up");
    }
    state.counters["bytes_left_per_reload"] = reloads ? (after - before) / reloads : 0;
    state.SetLabel("load the house again in the same world, then 0.2 s of it");
}
BENCHMARK(BM_HouseReload)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
}  // namespace morva
