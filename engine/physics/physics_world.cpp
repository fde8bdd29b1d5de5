#include "engine/physics/physics_world.h"

#include <memory>

#include "engine/physics/bullet_math.h"

namespace morva {

namespace {

// A collision dispatcher that honours ignored collider pairs and carries the
// overlap of a pair over when neither side moved since the last step.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* config, PhysicsWorld& physics)
        : btCollisionDispatcher(config), physics_(physics) {
        setNearCallback(&FilteringDispatcher::TestPair);
    }
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && !physics_.ObjectsIgnored(a, b);
    }
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsResponse(a, b) && !physics_.ObjectsIgnored(a, b);
    }

private:
    // A pair already tested whose two sides stayed put keeps its contacts as they were.
    static void TestPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
        auto& self = static_cast<FilteringDispatcher&>(dispatcher);
        if (pair.m_algorithm) {
            auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            if (!self.physics_.NeedsRetest(*a, *b)) return;
        }
        self.physics_.CountPairTest();
        defaultNearCallback(pair, dispatcher, info);
    }

    PhysicsWorld& physics_;
};

}  // namespace

int PhysicsGroup::MaskOf(int group) {
    switch (group) {
        case kStatic: return kMovingTrigger | kDynamic;
        case kStaticTrigger: return kMoving | kMovingTrigger | kDynamic | kCharacter;
        case kMoving: return kStaticTrigger | kMovingTrigger | kDynamic;
        case kMovingTrigger: return kStatic | kStaticTrigger | kMoving | kMovingTrigger | kDynamic | kCharacter;
        case kDynamic: return kStatic | kStaticTrigger | kMoving | kMovingTrigger | kDynamic | kCharacter;
        case kCharacter: return kStaticTrigger | kMovingTrigger | kDynamic;
        default: return 0;
    }
}

// ---------------- set-up ----------------

// Touching pairs kept in Bullet's ready-made pools (Bullet's default is 4096, 4 MB written at start).
// The house with Morva about keeps up to about 900 pairs touching; raising it keeps busier scenes off
// the heap each step, at about 1 KB of memory a pair.
constexpr int kContactPoolSize = 1024;

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    // Bullet's pools are made and written whole at start; the house's contacts fill a small part of them,
    // and a full pool hands out heap memory instead.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<FilteringDispatcher>(config_.get(), *this);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    dynamics_->setGravity(Bt(gravity_));
    dynamics_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& j : joints_)
        if (j->constraint) dynamics_->removeConstraint(j->constraint.get());
    for (auto& b : bodies_) RemoveBodyFromWorld(*b);
    for (auto& c : colliders_) {
        if (c->object) dynamics_->removeCollisionObject(c->object.get());
        c->collider->slot_ = nullptr;
    }
    for (auto& b : bodies_) b->rigidbody->slot_ = nullptr;
    for (auto& j : joints_) j->joint->slot_ = nullptr;
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
}

void PhysicsWorld::SetGravity(Vec3 g) {
    gravity_ = g;
    dynamics_->setGravity(Bt(g));
    for (auto& b : bodies_)
        if (b->body && b->gravity) b->body->setGravity(Bt(g));
}

size_t PhysicsWorld::objectCount() const { return static_cast<size_t>(dynamics_->getNumCollisionObjects()); }

// ---------------- the step ----------------

void PhysicsWorld::FixedStep(float dt) {
    SyncStructure();                       // components added, removed, resized (physics_sync.cpp)
    FollowTransforms();                    // transforms moved by scripts, clips and teleports
    dynamics_->stepSimulation(dt, 0, dt);  // one library step of exactly dt, no substeps
    ++steps_;
    WriteBackBodies();                     // free bodies to their transforms
    CollectEvents();                       // trigger and contact events (physics_events.cpp)
}

bool PhysicsWorld::NeedsRetest(const btCollisionObject& a, const btCollisionObject& b) const {
    auto moved = [&](const btCollisionObject& o) {
        auto* owner = static_cast<const PhysicsOwner*>(o.getUserPointer());
        if (!owner || owner->placedAt == steps_) return true;
        // A free body moves by itself while the simulation keeps it awake.
        return owner->body && !owner->body->kinematic && o.isActive();
    };
    return moved(a) || moved(b);
}

}  // namespace morva
