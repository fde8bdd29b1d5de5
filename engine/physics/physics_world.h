// The physics module over Bullet: keeps one collision object per live
// collider (or one compound body per Rigidbody), follows transforms moved by
// scripts and clips, steps the simulation in the fixed step, and turns
// contacts into trigger and collision callbacks. Engine-internal: scripts use
// physics.h and the components, never this header.
//
// Each fixed step: (1) bring the library up to date with the components
// (added, removed, resized, switched kinematic) and with transforms moved
// since the last step; (2) step the simulation; (3) write free bodies back to
// their transforms; (4) send trigger enter/stay/exit and collision enter.
//
// Where each job lives: physics_world.cpp the step and the library's set-up;
// physics_sync.cpp colliders, bodies and joints kept in step with the scene
// (added, removed, changed, moved); physics_bodies.cpp the library's shapes,
// bodies and joints made for them; physics_events.cpp the overlapping pairs and
// the events they send (the table itself in pair_table.*); physics_queries.cpp
// rays; character_mover.* the capsule mover.
#pragma once

#include <array>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/pair_table.h"
#include "engine/physics/rigidbody.h"

namespace morva {

// Broadphase groups: which kinds of collision objects need contacts at all.
namespace PhysicsGroup {
constexpr int kStatic = 1;            // solid collider of a static object
constexpr int kStaticTrigger = 2;     // trigger on a static object
constexpr int kMoving = 4;            // solid collider following its transform, or a kinematic body
constexpr int kMovingTrigger = 8;     // trigger on anything else
constexpr int kDynamic = 16;          // free body
constexpr int kCharacter = 32;        // capsule mover
int MaskOf(int group);
}  // namespace PhysicsGroup

struct BodySlot;

// What a collision object's user pointer leads to.
struct PhysicsOwner {
    Collider* collider = nullptr;  // a standalone collider
    BodySlot* body = nullptr;      // or a compound body
    // The step count when it was last placed (moved, resized, added): pairs of
    // two objects placed before the current step keep their overlap untested.
    uint64_t placedAt = 0;
};

// What a collider's shape was built from, to see when a script changed it.
using ShapeSignature = std::array<float, 17>;

struct ColliderSlot {
    Collider* collider = nullptr;
    BodySlot* body = nullptr;  // set when the collider is part of a body
    int childIndex = -1;
    std::unique_ptr<btCollisionObject> object;  // standalone colliders only
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> triangles;
    PhysicsOwner owner;
    int group = 0;
    uint64_t syncedVersion = 0;
    ShapeSignature signature{};
    bool isStaticGeometry = false;
    // Order among colliders that does not depend on memory addresses, so runs repeat exactly.
    uint64_t stableKey = 0;
    // The scripts that hear this collider's events (its object's, then its body's object's),
    // and those of them that hear the capsule mover's touches; rebuilt when scripts or the
    // hierarchy change.
    std::vector<Behaviour*> receivers;
    std::vector<std::pair<Behaviour*, ControllerHitListener*>> hitListeners;
    uint64_t receiversVersion = 0;
    uint64_t receiversBodies = 0;
};

struct BodySlot {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;
    std::vector<ColliderSlot*> parts;
    PhysicsOwner owner;
    uint64_t syncedVersion = 0;
    bool kinematic = false;
    bool gravity = true;
    float mass = 1;
    bool inWorld = false;
};

struct JointSlot {
    HingeJoint* joint = nullptr;
    std::unique_ptr<btHingeConstraint> constraint;
    BodySlot* a = nullptr;
    BodySlot* b = nullptr;
};

class PhysicsWorld : public Module {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    static PhysicsWorld& Of(World& world) { return world.GetModule<PhysicsWorld>(); }

    // Physics runs after navigation and before FixedUpdate.
    int order() const override { return -10; }
    void FixedStep(float dt) override;

    // --- components report in and out ---
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ForgetCollider(const Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddJoint(HingeJoint& j);
    void RemoveJoint(HingeJoint& j);

    // --- queries ---
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit* hit);
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;
    // True when every collider of one collision object is ignored with every one of the other.
    bool ObjectsIgnored(const btCollisionObject* a, const btCollisionObject* b) const;
    // The collider behind a collision object (a body's part by child index), or nullptr.
    Collider* ColliderOf(const btCollisionObject* obj, int childIndex) const {
        auto* owner = static_cast<const PhysicsOwner*>(obj->getUserPointer());
        if (!owner) return nullptr;
        if (owner->collider) return owner->collider;
        if (!owner->body || owner->body->parts.empty()) return nullptr;
        const auto& parts = owner->body->parts;
        if (childIndex < 0 || childIndex >= static_cast<int>(parts.size())) childIndex = 0;
        return parts[childIndex]->collider;
    }
    // The mesh part of `body` whose triangle number `triangle` holds `point` (rays into bodies).
    Collider* MeshPartWithTriangle(const BodySlot& body, int triangle, Vec3 point) const;
    int MoveCharacter(CharacterController& cc, Vec3 motion);
    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 g);
    // Brings the library up to date with added, removed and changed components now.
    void SyncStructure();
    // Applies a body's switched kinematic flag at once (a script frees a body and pushes it in one go).
    void RefreshBody(BodySlot& b);
    // Also follows every transform moved since the last step.
    void SyncTransforms();

    // Solid colliders of static objects (the navmesh's input) and a counter bumped when they change.
    std::vector<Collider*> StaticSolidColliders() const;
    uint64_t staticGeometryVersion() const { return staticVersion_; }
    // The world boxes where static solid geometry appeared, went or moved since the last call
    // (the navmesh rebuilds only the tiles under them).
    std::vector<std::pair<Vec3, Vec3>> TakeStaticChanges();
    // Bodies and standalone colliders in the simulation (tests, benchmarks).
    size_t objectCount() const;
    // The library's world as it stands (benchmarks compare against the library alone).
    const btCollisionWorld& collisionWorld() const { return *dynamics_; }

    // Steps taken so far; objects placed since the last one count as moved in the next.
    uint64_t stepCount() const { return steps_; }
    // True when the pair's overlap must be tested again this step (either side was placed or
    // is a free body awake in the simulation).
    bool NeedsRetest(const btCollisionObject& a, const btCollisionObject& b) const;
    // Narrow-phase pair tests run in the steps so far (tests, benchmarks).
    uint64_t pairTestCount() const { return pairTests_; }
    void CountPairTest() { ++pairTests_; }

private:
    friend class CharacterMover;

    struct PendingEvent {
        enum Kind { Enter, Stay, Exit, CollisionEnter } kind;
        Collider* a;
        Collider* b;
        Vec3 point, normal, relativeVelocity;
    };

    class NearestRayHit;
    void CastNearestFirst(const btVector3& from, const btVector3& to, NearestRayHit& nearest);

    ColliderSlot* SlotOf(const Collider& c) const;
    const std::vector<Behaviour*>& ReceiversOf(ColliderSlot& s);
    bool AnyStayHandler(ColliderSlot& s);
    void Placed(PhysicsOwner& owner) { owner.placedAt = steps_; }
    void NoteStaticChange(const btCollisionObject& o);
    BodySlot* BodyOf(const Rigidbody& rb) const;
    void BuildShape(ColliderSlot& s, bool forceConvex);
    ShapeSignature Signature(const Collider& c) const;
    void MakeStandalone(ColliderSlot& s);
    void DropStandalone(ColliderSlot& s);
    void RebuildBody(BodySlot& b);
    void RemoveBodyFromWorld(BodySlot& b);
    void ApplyBodySettings(BodySlot& b);
    void SyncJoints();
    void DropJointsOf(BodySlot* b);
    void FollowTransforms();
    void WriteBackBodies();
    void CollectEvents();
    void Deliver();
    void DropPairsOf(const Collider* c);
    btTransform ColliderWorldTransform(const Collider& c, const ColliderGeometry& g) const;

    World& world_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<std::unique_ptr<ColliderSlot>> colliders_;
    std::vector<std::unique_ptr<BodySlot>> bodies_;
    std::vector<std::unique_ptr<JointSlot>> joints_;
    bool structureDirty_ = false;
    // Kept between structure syncs so a collider coming or going allocates nothing once warm.
    std::vector<std::vector<ColliderSlot*>> syncWanted_;
    std::vector<ColliderSlot*> syncStandalone_;
    uint64_t staticVersion_ = 1;
    std::vector<std::pair<Vec3, Vec3>> staticChanges_;
    Vec3 gravity_{0, -9.81f, 0};

    std::set<std::pair<const Collider*, const Collider*>> ignored_;
    PairTable pairs_;
    std::vector<PendingEvent> events_;
    uint64_t steps_ = 0;
    uint64_t pairTests_ = 0;
    uint64_t bodiesVersion_ = 1;  // bumped when a body comes or goes (it changes whose scripts hear a collider)
    // A broadphase box waiting to be entered by a ray, nearest on top (kept between casts).
    struct RayStackEntry {
        const btDbvtNode* node;
        btScalar entry;  // metres along the ray where it enters the box
        int set;         // which of the broadphase's two trees
    };
    std::vector<RayStackEntry> rayStack_;
};

}  // namespace morva
