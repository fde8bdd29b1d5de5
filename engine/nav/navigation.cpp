#include "engine/nav/navigation.h"

#include <algorithm>
#include <cmath>

#include <DetourCommon.h>

#include "engine/core/log.h"
#include "engine/nav/nav_build.h"
#include "engine/nav/nav_memory.h"
#include "engine/physics/physics_world.h"

namespace morva {

using namespace nav_internal;

namespace {

// Tile cache updates per fixed step while obstacles change; raising it finishes a burst of
// cuts sooner at a higher cost in that step.
constexpr int kMaxTileUpdatesPerStep = 64;

// ---- queries and the crowd (Detour) ----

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

