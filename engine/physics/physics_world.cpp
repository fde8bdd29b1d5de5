#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace morva {

namespace {

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 Mv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat Mv(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

constexpr float kMaxRayLength = 10000.0f;

// Ordering key that does not depend on where objects sit in memory, so runs repeat exactly.
uint64_t StableKey(const Collider* c) {
    uint64_t index = 0;
    const auto& comps = c->gameObject().components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == c) index = i;
    return (c->gameObject().id() << 8) | (index & 0xff);
}

// Unity-style drag (v /= 1 + drag·dt) as the library's damping fraction per second.
float DampingOf(float drag) { return drag <= 0 ? 0.0f : Clamp(1.0f - 1.0f / (1.0f + drag), 0.0f, 1.0f); }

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

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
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

// ---------------- components in and out ----------------

ColliderSlot* PhysicsWorld::SlotOf(const Collider& c) const { return c.slot_; }
BodySlot* PhysicsWorld::BodyOf(const Rigidbody& rb) const { return rb.slot_; }

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.slot_) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &c;
    slot->owner.collider = &c;
    slot->stableKey = StableKey(&c);
    Placed(slot->owner);
    c.slot_ = slot.get();
    colliders_.push_back(std::move(slot));
    structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderSlot* s = c.slot_;
    if (!s) return;
    DropPairsOf(&c);
    DropStandalone(*s);
    if (s->body) {
        auto& parts = s->body->parts;
        parts.erase(std::remove(parts.begin(), parts.end(), s), parts.end());
        RebuildBody(*s->body);
    }
    if (s->isStaticGeometry) ++staticVersion_;
    c.slot_ = nullptr;
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), [&](auto& p) { return p.get() == s; }),
                     colliders_.end());
    structureDirty_ = true;
}

void PhysicsWorld::ForgetCollider(const Collider& c) {
    for (auto it = ignored_.begin(); it != ignored_.end();)
        it = (it->first == &c || it->second == &c) ? ignored_.erase(it) : std::next(it);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.slot_) return;
    auto slot = std::make_unique<BodySlot>();
    slot->rigidbody = &rb;
    slot->owner.body = slot.get();
    Placed(slot->owner);
    rb.slot_ = slot.get();
    bodies_.push_back(std::move(slot));
    ++bodiesVersion_;
    structureDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (!b) return;
    DropJointsOf(b);
    for (ColliderSlot* part : b->parts) {
        DropPairsOf(part->collider);
        part->body = nullptr;
        part->childIndex = -1;
    }
    b->parts.clear();
    RemoveBodyFromWorld(*b);
    rb.slot_ = nullptr;
    ++bodiesVersion_;
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [&](auto& p) { return p.get() == b; }), bodies_.end());
    structureDirty_ = true;
}

void PhysicsWorld::AddJoint(HingeJoint& j) {
    if (j.slot_) return;
    auto slot = std::make_unique<JointSlot>();
    slot->joint = &j;
    j.slot_ = slot.get();
    joints_.push_back(std::move(slot));
    structureDirty_ = true;
}

void PhysicsWorld::RemoveJoint(HingeJoint& j) {
    JointSlot* s = j.slot_;
    if (!s) return;
    if (s->constraint) dynamics_->removeConstraint(s->constraint.get());
    if (s->a && s->a->body) s->a->body->activate(true);
    j.slot_ = nullptr;
    joints_.erase(std::remove_if(joints_.begin(), joints_.end(), [&](auto& p) { return p.get() == s; }), joints_.end());
}

// ---------------- shapes ----------------

ShapeSignature PhysicsWorld::Signature(const Collider& c) const {
    ColliderGeometry g = c.Geometry();
    ShapeSignature sig = {static_cast<float>(g.kind), g.halfExtents.x, g.halfExtents.y, g.halfExtents.z,
                              g.radius, g.height, static_cast<float>(g.axis), g.center.x, g.center.y, g.center.z,
                              g.meshScale.x, g.meshScale.y, g.meshScale.z, c.isTrigger ? 1.0f : 0.0f,
                              c.gameObject().isStatic() ? 1.0f : 0.0f,
                              static_cast<float>(reinterpret_cast<uintptr_t>(g.mesh) & 0xffffff),
                              g.mesh ? static_cast<float>(g.mesh->indices.size()) : 0.0f};
    return sig;
}

void PhysicsWorld::BuildShape(ColliderSlot& s, bool forceConvex) {
    ColliderGeometry g = s.collider->Geometry();
    s.signature = Signature(*s.collider);
    s.triangles.reset();
    using Kind = ColliderGeometry::Kind;
    Kind kind = g.kind;
    if (kind == Kind::Mesh && forceConvex) {
        Log::WarnOnce("mesh collider on \"" + s.collider->gameObject().Path() +
                      "\" moves with a free body and collides as its convex hull");
        kind = Kind::ConvexMesh;
    }
    std::unique_ptr<btCollisionShape> shape;
    switch (kind) {
        case Kind::Box: {
            Vec3 h = g.halfExtents;
            shape = std::make_unique<btBoxShape>(btVector3(std::abs(h.x), std::abs(h.y), std::abs(h.z)));
            break;
        }
        case Kind::Sphere: shape = std::make_unique<btSphereShape>(std::max(g.radius, 0.001f)); break;
        case Kind::Capsule: {
            float r = std::max(g.radius, 0.001f);
            float cyl = std::max(g.height - 2 * r, 0.0f);
            if (g.axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (g.axis == 2) shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else shape = std::make_unique<btCapsuleShape>(r, cyl);
            break;
        }
        case Kind::ConvexMesh: {
            auto hull = std::make_unique<btConvexHullShape>();
            if (g.mesh)
                for (Vec3 v : g.mesh->vertices) hull->addPoint(Bt(Scale(v, g.meshScale)), false);
            if (hull->getNumPoints() == 0) hull->addPoint(btVector3(0, 0, 0), false);
            hull->recalcLocalAabb();
            shape = std::move(hull);
            break;
        }
        case Kind::Mesh: {
            s.triangles = std::make_unique<btTriangleMesh>();
            if (g.mesh)
                for (size_t t = 0; t < g.mesh->triangleCount(); ++t) {
                    const auto& idx = g.mesh->indices;
                    const auto& v = g.mesh->vertices;
                    s.triangles->addTriangle(Bt(Scale(v[idx[t * 3]], g.meshScale)), Bt(Scale(v[idx[t * 3 + 1]], g.meshScale)),
                                             Bt(Scale(v[idx[t * 3 + 2]], g.meshScale)), false);
                }
            if (s.triangles->getNumTriangles() == 0) {
                shape = std::make_unique<btSphereShape>(0.001f);
                s.triangles.reset();
            } else {
                shape = std::make_unique<btBvhTriangleMeshShape>(s.triangles.get(), true);
            }
            break;
        }
    }
    shape->setUserPointer(s.collider);
    s.shape = std::move(shape);
}

btTransform PhysicsWorld::ColliderWorldTransform(const Collider& c, const ColliderGeometry& g) const {
    const Transform& t = c.transform();
    Quat rot = t.rotation();
    return btTransform(Bt(rot), Bt(t.position() + rot * g.center));
}

void PhysicsWorld::MakeStandalone(ColliderSlot& s) {
    DropStandalone(s);
    Collider& c = *s.collider;
    BuildShape(s, false);
    bool isCharacter = dynamic_cast<CharacterController*>(&c) != nullptr;
    bool isStatic = c.gameObject().isStatic() && !isCharacter;
    using namespace PhysicsGroup;
    s.group = isCharacter ? kCharacter : c.isTrigger ? (isStatic ? kStaticTrigger : kMovingTrigger) : (isStatic ? kStatic : kMoving);
    bool staticGeometry = s.group == kStatic;
    if (staticGeometry != s.isStaticGeometry || staticGeometry) ++staticVersion_;
    s.isStaticGeometry = staticGeometry;

    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(s.shape.get());
    obj->setWorldTransform(ColliderWorldTransform(c, c.Geometry()));
    obj->setUserPointer(&s.owner);
    int flags = obj->getCollisionFlags();
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (isStatic) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        obj->setActivationState(ISLAND_SLEEPING);
    } else {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        obj->setActivationState(DISABLE_DEACTIVATION);
    }
    obj->setCollisionFlags(flags);
    dynamics_->addCollisionObject(obj.get(), s.group, MaskOf(s.group));
    s.object = std::move(obj);
    Placed(s.owner);
    if (staticGeometry) NoteStaticChange(*s.object);
    s.syncedVersion = c.transform().version();
}

void PhysicsWorld::DropStandalone(ColliderSlot& s) {
    if (!s.object) return;
    if (s.isStaticGeometry) NoteStaticChange(*s.object);
    dynamics_->removeCollisionObject(s.object.get());
    s.object.reset();
    if (s.isStaticGeometry) ++staticVersion_;
    s.isStaticGeometry = false;
}

// ---------------- bodies ----------------

void PhysicsWorld::RemoveBodyFromWorld(BodySlot& b) {
    if (b.body && b.inWorld) dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsWorld::ApplyBodySettings(BodySlot& b) {
    Rigidbody& rb = *b.rigidbody;
    b.kinematic = rb.isKinematic;
    b.gravity = rb.useGravity;
    b.mass = rb.mass;
    btRigidBody& body = *b.body;
    // The library marks a massless body static; a free body must lose that mark again.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                             btCollisionObject::CF_STATIC_OBJECT);
    if (b.parts.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        float mass = std::max(rb.mass, 0.0001f);
        btVector3 inertia(mass * 0.1f, mass * 0.1f, mass * 0.1f);
        if (!b.parts.empty()) b.compound->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    body.setCollisionFlags(flags);
    body.setDamping(DampingOf(rb.drag), DampingOf(rb.angularDrag));
    body.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
    body.setFlags(rb.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body.updateInertiaTensor();
}

void PhysicsWorld::RebuildBody(BodySlot& b) {
    Rigidbody& rb = *b.rigidbody;
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    bool existed = b.body != nullptr;
    if (existed) {
        linear = b.body->getLinearVelocity();
        angular = b.body->getAngularVelocity();
    }
    std::vector<btTypedConstraint*> held;
    for (auto& j : joints_)
        if (j->constraint && (j->a == &b || j->b == &b)) {
            dynamics_->removeConstraint(j->constraint.get());
            held.push_back(j->constraint.get());
        }
    RemoveBodyFromWorld(b);

    const Transform& t = rb.transform();
    btTransform pose(Bt(t.rotation()), Bt(t.position()));
    btTransform inverse = pose.inverse();
    auto compound = std::make_unique<btCompoundShape>();
    for (size_t i = 0; i < b.parts.size(); ++i) {
        ColliderSlot& part = *b.parts[i];
        BuildShape(part, !rb.isKinematic);
        part.childIndex = static_cast<int>(i);
        compound->addChildShape(inverse * ColliderWorldTransform(*part.collider, part.collider->Geometry()), part.shape.get());
    }
    if (b.body) b.body->setCollisionShape(compound.get());
    b.compound = std::move(compound);
    if (!b.body) {
        b.motion = std::make_unique<btDefaultMotionState>(pose);
        btRigidBody::btRigidBodyConstructionInfo info(1, b.motion.get(), b.compound.get());
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.owner);
    } else {
        b.body->setWorldTransform(pose);
        b.motion->setWorldTransform(pose);
    }
    ApplyBodySettings(b);
    int group = b.kinematic ? PhysicsGroup::kMoving : PhysicsGroup::kDynamic;
    dynamics_->addRigidBody(b.body.get(), group, PhysicsGroup::MaskOf(group));
    if (!b.gravity) b.body->setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
    if (existed && !b.kinematic) {
        b.body->setLinearVelocity(linear);
        b.body->setAngularVelocity(angular);
    }
    if (rb.hasPendingVelocity_ && !b.kinematic) {
        b.body->setLinearVelocity(Bt(rb.pendingVelocity_));
        rb.hasPendingVelocity_ = false;
    }
    b.syncedVersion = t.version();
    Placed(b.owner);
    for (btTypedConstraint* c : held) dynamics_->addConstraint(c, true);
}

// ---------------- joints ----------------

void PhysicsWorld::DropJointsOf(BodySlot* b) {
    for (auto& j : joints_)
        if (j->constraint && (j->a == b || j->b == b)) {
            dynamics_->removeConstraint(j->constraint.get());
            j->constraint.reset();
            j->a = j->b = nullptr;
        }
}

void PhysicsWorld::SyncJoints() {
    for (auto& j : joints_) {
        if (j->constraint) continue;
        HingeJoint& joint = *j->joint;
        Rigidbody* own = joint.gameObject().GetComponent<Rigidbody>();
        BodySlot* a = own ? own->slot_ : nullptr;
        if (!a || !a->body) continue;
        BodySlot* b = nullptr;
        if (Rigidbody* other = joint.connectedBody.get()) {
            b = other->slot_;
            if (!b || !b->body || b == a) continue;
        }
        const Transform& t = joint.transform();
        btVector3 pivotA = Bt(Scale(joint.anchor, t.lossyScale()));
        Vec3 axisLocal = joint.axis.SqrLength() > 1e-12f ? joint.axis.Normalized() : Vec3::Right();
        btVector3 axisA = Bt(axisLocal);
        if (b) {
            btTransform ta = a->body->getWorldTransform(), tb = b->body->getWorldTransform();
            btVector3 pivotB = tb.inverse() * (ta * pivotA);
            btVector3 axisB = tb.getBasis().transpose() * (ta.getBasis() * axisA);
            j->constraint = std::make_unique<btHingeConstraint>(*a->body, *b->body, pivotA, pivotB, axisA, axisB);
        } else {
            j->constraint = std::make_unique<btHingeConstraint>(*a->body, pivotA, axisA);
        }
        if (joint.useLimits) j->constraint->setLimit(joint.minAngle * kDegToRad, joint.maxAngle * kDegToRad);
        j->a = a;
        j->b = b;
        dynamics_->addConstraint(j->constraint.get(), true);
        a->body->activate(true);
    }
}

// ---------------- keeping up with the components ----------------

void PhysicsWorld::SyncStructure() {
    if (!structureDirty_) return;
    structureDirty_ = false;
    // Which body each solid collider moves with.
    std::vector<std::vector<ColliderSlot*>> wanted(bodies_.size());
    auto bodyIndex = [&](BodySlot* b) {
        for (size_t i = 0; i < bodies_.size(); ++i)
            if (bodies_[i].get() == b) return static_cast<int>(i);
        return -1;
    };
    std::vector<ColliderSlot*> standalone;
    for (auto& s : colliders_) {
        Collider& c = *s->collider;
        BodySlot* target = nullptr;
        if (!c.isTrigger && !dynamic_cast<CharacterController*>(&c))
            if (Rigidbody* rb = c.attachedRigidbody()) target = rb->slot_;
        if (target) wanted[bodyIndex(target)].push_back(s.get());
        else standalone.push_back(s.get());
    }
    for (ColliderSlot* s : standalone) {
        if (s->body) {
            auto& parts = s->body->parts;
            parts.erase(std::remove(parts.begin(), parts.end(), s), parts.end());
            s->body->syncedVersion = 0;  // forces a rebuild below
            s->body = nullptr;
            s->childIndex = -1;
        }
        if (!s->object || s->signature != Signature(*s->collider)) MakeStandalone(*s);
    }
    for (size_t i = 0; i < bodies_.size(); ++i) {
        BodySlot& b = *bodies_[i];
        bool changed = !b.body || b.parts != wanted[i] || b.syncedVersion == 0;
        for (ColliderSlot* s : wanted[i])
            if (s->object) {
                DropPairsOf(s->collider);
                DropStandalone(*s);
            }
        if (!changed) continue;
        for (ColliderSlot* s : wanted[i]) s->body = &b;
        b.parts = wanted[i];
        RebuildBody(b);
    }
    SyncJoints();
}

void PhysicsWorld::RefreshBody(BodySlot& b) {
    if (b.body && b.rigidbody->isKinematic != b.kinematic) RebuildBody(b);
}

void PhysicsWorld::FollowTransforms() {
    for (auto& s : colliders_) {
        if (!s->object) continue;
        Collider& c = *s->collider;
        if (s->signature != Signature(c)) {
            MakeStandalone(*s);
            continue;
        }
        uint64_t v = c.transform().version();
        if (v == s->syncedVersion) continue;
        s->syncedVersion = v;
        if (s->isStaticGeometry) NoteStaticChange(*s->object);  // where it was
        s->object->setWorldTransform(ColliderWorldTransform(c, c.Geometry()));
        dynamics_->updateSingleAabb(s->object.get());
        Placed(s->owner);
        if (s->isStaticGeometry) {
            NoteStaticChange(*s->object);  // and where it is now
            ++staticVersion_;
        }
    }
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        Rigidbody& rb = *b.rigidbody;
        bool partsChanged = false;
        for (ColliderSlot* p : b.parts) partsChanged |= p->signature != Signature(*p->collider);
        if (partsChanged || rb.isKinematic != b.kinematic) {
            RebuildBody(b);
            continue;
        }
        if (rb.useGravity != b.gravity || rb.mass != b.mass) {
            ApplyBodySettings(b);
            b.body->setGravity(b.gravity ? Bt(gravity_) : btVector3(0, 0, 0));
        }
        uint64_t v = rb.transform().version();
        if (v == b.syncedVersion) continue;
        b.syncedVersion = v;
        btTransform pose(Bt(rb.transform().rotation()), Bt(rb.transform().position()));
        b.motion->setWorldTransform(pose);
        Placed(b.owner);
        if (!b.kinematic) {
            b.body->setWorldTransform(pose);
            b.body->activate(true);
        }
        dynamics_->updateSingleAabb(b.body.get());
    }
}

void PhysicsWorld::SyncTransforms() {
    SyncStructure();
    FollowTransforms();
}

void PhysicsWorld::WriteBackBodies() {
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (b.kinematic || !b.body || !b.body->isActive()) continue;
        const btTransform& t = b.body->getWorldTransform();
        Transform& tr = b.rigidbody->transform();
        tr.SetPositionAndRotation(Mv(t.getOrigin()), Mv(t.getRotation()));
        b.syncedVersion = tr.version();
    }
}

// ---------------- the step ----------------

void PhysicsWorld::FixedStep(float dt) {
    SyncStructure();
    FollowTransforms();
    dynamics_->stepSimulation(dt, 0, dt);
    ++steps_;
    WriteBackBodies();
    CollectEvents();
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) const {
    auto* owner = static_cast<const PhysicsOwner*>(obj->getUserPointer());
    if (!owner) return nullptr;
    if (owner->collider) return owner->collider;
    if (!owner->body || owner->body->parts.empty()) return nullptr;
    const auto& parts = owner->body->parts;
    if (childIndex < 0 || childIndex >= static_cast<int>(parts.size())) childIndex = 0;
    return parts[childIndex]->collider;
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const {
    if (ignored_.empty() || !a || !b) return false;
    return ignored_.count(a < b ? std::make_pair(a, b) : std::make_pair(b, a)) > 0;
}

bool PhysicsWorld::ObjectsIgnored(const btCollisionObject* a, const btCollisionObject* b) const {
    if (ignored_.empty()) return false;
    auto* oa = static_cast<const PhysicsOwner*>(a->getUserPointer());
    auto* ob = static_cast<const PhysicsOwner*>(b->getUserPointer());
    if (!oa || !ob) return false;
    // The colliders of a collision object, read in place (this runs for every pair tested).
    auto count = [](const PhysicsOwner* o) -> size_t { return o->collider ? 1 : o->body ? o->body->parts.size() : 0; };
    auto at = [](const PhysicsOwner* o, size_t i) -> const Collider* {
        return o->collider ? o->collider : o->body->parts[i]->collider;
    };
    const size_t na = count(oa), nb = count(ob);
    if (na == 0 || nb == 0) return false;
    for (size_t i = 0; i < na; ++i)
        for (size_t j = 0; j < nb; ++j)
            if (!IsIgnored(at(oa, i), at(ob, j))) return false;
    return true;
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    if (&a == &b) return;
    auto key = &a < &b ? std::make_pair(&a, &b) : std::make_pair(&b, &a);
    if (ignore) ignored_.insert(key);
    else ignored_.erase(key);
    if (!ignore) return;
    // Forget contacts the pair already has, so nothing of it reaches the solver or the triggers.
    ColliderSlot* sa = a.slot_;
    ColliderSlot* sb = b.slot_;
    auto objectOf = [](ColliderSlot* s) -> btCollisionObject* {
        if (!s) return nullptr;
        if (s->object) return s->object.get();
        return s->body && s->body->body ? s->body->body.get() : nullptr;
    };
    btCollisionObject* oa = objectOf(sa);
    btCollisionObject* ob = objectOf(sb);
    if (oa && ob && oa->getBroadphaseHandle() && ob->getBroadphaseHandle()) {
        auto* cache = broadphase_->getOverlappingPairCache();
        if (btBroadphasePair* pair = cache->findPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle()))
            cache->cleanOverlappingPair(*pair, dispatcher_.get());
    }
    pairs_.EraseIf([&](const PairTable::Entry& e) { return (e.a == &a && e.b == &b) || (e.a == &b && e.b == &a); });
}

void PhysicsWorld::DropPairsOf(const Collider* c) {
    pairs_.EraseIf([&](const PairTable::Entry& e) { return e.a == c || e.b == c; });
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

// ---------------- the pair table ----------------

namespace {
constexpr uint32_t kNoEntry = 0;
size_t HashPair(const Collider* a, const Collider* b, bool contact) {
    uint64_t x = reinterpret_cast<uintptr_t>(a) * 0x9E3779B97F4A7C15ull;
    uint64_t y = reinterpret_cast<uintptr_t>(b) * 0xC2B2AE3D27D4EB4Full;
    uint64_t h = x ^ (y + 0x165667B19E3779F9ull + (x << 6) + (x >> 2)) ^ (contact ? 0x27D4EB2F165667C5ull : 0);
    return static_cast<size_t>(h ^ (h >> 29));
}
}  // namespace

size_t PhysicsWorld::PairTable::SlotOf(const Collider* a, const Collider* b, bool contact) const {
    const size_t mask = slots_.size() - 1;
    size_t i = HashPair(a, b, contact) & mask;
    while (slots_[i] != kNoEntry) {
        const Entry& e = pool_[slots_[i] - 1];
        if (e.a == a && e.b == b && e.contact == contact) return i;
        i = (i + 1) & mask;
    }
    return i;
}

PhysicsWorld::PairTable::Entry* PhysicsWorld::PairTable::Find(const Collider* a, const Collider* b, bool contact) {
    if (slots_.empty()) return nullptr;
    size_t i = SlotOf(a, b, contact);
    return slots_[i] == kNoEntry ? nullptr : &pool_[slots_[i] - 1];
}

void PhysicsWorld::PairTable::Grow() {
    std::vector<uint32_t> old;
    old.swap(order_);
    slots_.assign(std::max<size_t>(64, slots_.size() * 2), kNoEntry);
    for (uint32_t index : old) {
        const Entry& e = pool_[index];
        slots_[SlotOf(e.a, e.b, e.contact)] = index + 1;
    }
    order_.swap(old);
}

PhysicsWorld::PairTable::Entry& PhysicsWorld::PairTable::Insert(Collider* a, Collider* b, uint64_t keyA, uint64_t keyB,
                                                                bool contact) {
    if ((order_.size() + 1) * 2 > slots_.size()) Grow();
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(pool_.size());
        pool_.emplace_back();
        free_.reserve(pool_.capacity());  // returning entries never allocates
    }
    Entry& e = pool_[index];
    e = Entry{};
    e.a = a;
    e.b = b;
    e.keyA = keyA;
    e.keyB = keyB;
    e.contact = contact;
    slots_[SlotOf(a, b, contact)] = index + 1;
    auto before = [&](uint32_t other, const Entry& x) {
        const Entry& o = pool_[other];
        if (o.keyA != x.keyA) return o.keyA < x.keyA;
        if (o.keyB != x.keyB) return o.keyB < x.keyB;
        return o.contact < x.contact;
    };
    order_.insert(std::lower_bound(order_.begin(), order_.end(), e, before), index);
    return e;
}

void PhysicsWorld::PairTable::Unindex(uint32_t index) {
    // Linear probing: close the gap by moving later entries of the run back.
    const size_t mask = slots_.size() - 1;
    const Entry& gone = pool_[index];
    size_t hole = SlotOf(gone.a, gone.b, gone.contact);
    slots_[hole] = kNoEntry;
    for (size_t i = (hole + 1) & mask; slots_[i] != kNoEntry; i = (i + 1) & mask) {
        const Entry& e = pool_[slots_[i] - 1];
        size_t home = HashPair(e.a, e.b, e.contact) & mask;
        // Move it when its home does not lie cyclically in (hole, i].
        bool stays = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (stays) continue;
        slots_[hole] = slots_[i];
        slots_[i] = kNoEntry;
        hole = i;
    }
    free_.push_back(index);
}

template <class F>
void PhysicsWorld::PairTable::EraseIf(F drop) {
    auto keep = order_.begin();
    for (auto it = order_.begin(); it != order_.end(); ++it) {
        if (drop(pool_[*it])) {
            Unindex(*it);
        } else {
            *keep++ = *it;
        }
    }
    order_.erase(keep, order_.end());
}

// ---------------- events ----------------

const std::vector<Behaviour*>& PhysicsWorld::ReceiversOf(ColliderSlot& s) {
    if (s.receiversVersion == world_.structureVersion() && s.receiversBodies == bodiesVersion_) return s.receivers;
    s.receiversVersion = world_.structureVersion();
    s.receiversBodies = bodiesVersion_;
    s.receivers.clear();
    s.hitListeners.clear();
    Collider& c = *s.collider;
    auto collect = [&](GameObject& o, bool own) {
        for (auto& comp : o.components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get())) {
                s.receivers.push_back(b);
                if (auto* listener = dynamic_cast<ControllerHitListener*>(b); listener && own)
                    s.hitListeners.push_back({b, listener});
            }
    };
    collect(c.gameObject(), true);
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject()) collect(rb->gameObject(), false);
    return s.receivers;
}

bool PhysicsWorld::AnyStayHandler(ColliderSlot& s) {
    for (Behaviour* b : ReceiversOf(s))
        if (b->handlesTriggerStay()) return true;
    return false;
}

void PhysicsWorld::CollectEvents() {
    const uint64_t step = steps_;
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        // The deepest point: touching or inside counts as overlapping.
        int deepest = 0;
        for (int k = 1; k < points; ++k)
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
        const btManifoldPoint& p = m->getContactPoint(deepest);
        if (p.getDistance() > 0.0f) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        Collider* ca = ColliderOf(oa, p.m_index0);
        Collider* cb = ColliderOf(ob, p.m_index1);
        if (!ca || !cb || ca == cb || !ca->slot_ || !cb->slot_ || IsIgnored(ca, cb)) continue;
        // A destroyed object leaves the physics at once, without exit events.
        if (ca->gameObject().markedForDestroy() || cb->gameObject().markedForDestroy()) continue;
        const bool trigger = (oa->getCollisionFlags() | ob->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE;
        Vec3 point = Mv(p.getPositionWorldOnB());
        Vec3 normal = Mv(p.m_normalWorldOnB);  // points from B towards A
        Vec3 va, vb;
        if (trigger) {
            // Only the trigger side needs to be a trigger; two static colliders never pair (broadphase groups).
            if (!ca->isTrigger && !cb->isTrigger) continue;
        } else {
            auto* ownerA = static_cast<const PhysicsOwner*>(oa->getUserPointer());
            auto* ownerB = static_cast<const PhysicsOwner*>(ob->getUserPointer());
            bool dynamicA = ownerA && ownerA->body && !ownerA->body->kinematic;
            bool dynamicB = ownerB && ownerB->body && !ownerB->body->kinematic;
            if (!dynamicA && !dynamicB) continue;
            if (dynamicA) va = Mv(ownerA->body->body->getLinearVelocity());
            if (dynamicB) vb = Mv(ownerB->body->body->getLinearVelocity());
        }
        uint64_t ka = ca->slot_->stableKey, kb = cb->slot_->stableKey;
        if (kb < ka) {
            std::swap(ca, cb);
            std::swap(ka, kb);
            std::swap(va, vb);
            normal = -normal;
        }
        PairTable::Entry* e = pairs_.Find(ca, cb, !trigger);
        if (!e) {
            e = &pairs_.Insert(ca, cb, ka, kb, !trigger);
            e->fresh = true;
            e->point = point;
            e->normal = normal;
            e->relativeVelocity = vb - va;
        }
        e->seen = step;
    }

    // Enter and stay in key order, then exits, then new contacts: the order scripts hear them in.
    events_.clear();
    for (uint32_t index : pairs_.order()) {
        PairTable::Entry& e = pairs_.at(index);
        if (e.contact || e.seen != step) continue;
        if (e.fresh) events_.push_back({PendingEvent::Enter, e.a, e.b, {}, {}, {}});
        else if (AnyStayHandler(*e.a->slot_) || AnyStayHandler(*e.b->slot_))
            events_.push_back({PendingEvent::Stay, e.a, e.b, {}, {}, {}});
    }
    for (uint32_t index : pairs_.order()) {
        const PairTable::Entry& e = pairs_.at(index);
        if (!e.contact && e.seen != step) events_.push_back({PendingEvent::Exit, e.a, e.b, {}, {}, {}});
    }
    for (uint32_t index : pairs_.order()) {
        PairTable::Entry& e = pairs_.at(index);
        if (e.contact && e.fresh && e.seen == step)
            events_.push_back({PendingEvent::CollisionEnter, e.a, e.b, e.point, e.normal, e.relativeVelocity});
        e.fresh = false;
    }
    pairs_.EraseIf([&](const PairTable::Entry& e) { return e.seen != step; });
    Deliver();
}

void PhysicsWorld::Deliver() {
    // Colliders are only freed at the end of the frame, so the raw pointers stay valid here;
    // one switched off by a callback has lost its slot.
    auto live = [](const Collider* c) {
        return c->slot_ && c->isActiveAndEnabled() && !c->gameObject().markedForDestroy();
    };
    for (size_t i = 0; i < events_.size(); ++i) {
        const PendingEvent e = events_[i];
        for (int side = 0; side < 2; ++side) {
            if (!live(e.a) || !live(e.b)) break;  // a callback switched one of them off: the rest is dropped
            Collider& self = side == 0 ? *e.a : *e.b;
            Collider& other = side == 0 ? *e.b : *e.a;
            ColliderSlot* slot = self.slot_;
            const std::vector<Behaviour*>& receivers = ReceiversOf(*slot);
            for (size_t r = 0;; ++r) {
                // A callback that switched this collider off freed its slot and the receiver list with it.
                if (!live(e.a) || !live(e.b) || self.slot_ != slot || r >= receivers.size()) break;
                Behaviour* b = receivers[r];
                if (!b->isActiveAndEnabled()) continue;
                if (!world_.StartIfPending(*b) || !live(e.a) || !live(e.b) || self.slot_ != slot) continue;
                switch (e.kind) {
                    case PendingEvent::Enter: world_.Guard(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(other); }); break;
                    case PendingEvent::Stay: world_.Guard(*b, "OnTriggerStay", [&] { b->OnTriggerStay(other); }); break;
                    case PendingEvent::Exit: world_.Guard(*b, "OnTriggerExit", [&] { b->OnTriggerExit(other); }); break;
                    case PendingEvent::CollisionEnter: {
                        Collision c;
                        c.collider = &other;
                        c.gameObject = &other.gameObject();
                        c.rigidbody = other.attachedRigidbody();
                        c.point = e.point;
                        c.normal = side == 0 ? e.normal : -e.normal;
                        c.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
                        world_.Guard(*b, "OnCollisionEnter", [&] { b->OnCollisionEnter(c); });
                        break;
                    }
                }
            }
        }
    }
}

// ---------------- rays ----------------

namespace {

// Collects every hit along a ray into a list kept between casts; the caller picks the nearest acceptable one.
struct AllRayHits : btCollisionWorld::RayResultCallback {
    std::vector<RayHitRecord>& hits;
    explicit AllRayHits(std::vector<RayHitRecord>& list) : hits(list) { hits.clear(); }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Character capsules are solid to rays (an enemy's line of sight meets
        // the player); a ray cast from inside one, such as the player's own
        // view, skips it by the containing-origin rule.
        if (proxy->m_collisionFilterGroup & PhysicsGroup::kCharacter) return true;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        return (proxy->m_collisionFilterGroup &
                (PhysicsGroup::kStatic | PhysicsGroup::kMoving | PhysicsGroup::kDynamic)) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
        int tri = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hits.push_back({r.m_collisionObject, r.m_hitFraction, n, part, tri});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep looking for all of them
    }
};

}  // namespace

Collider* PhysicsWorld::MeshPartWithTriangle(const BodySlot& body, int triangle, Vec3 point) const {
    Collider* fallback = nullptr;
    for (ColliderSlot* part : body.parts) {
        Collider* c = part->collider;
        ColliderGeometry g = c->Geometry();
        if (g.kind != ColliderGeometry::Kind::Mesh || !g.mesh || triangle < 0 ||
            static_cast<size_t>(triangle) >= g.mesh->triangleCount())
            continue;
        if (!fallback) fallback = c;
        Quat rot = c->transform().rotation();
        Vec3 origin = c->transform().position() + rot * g.center;
        Vec3 corner[3];
        for (int k = 0; k < 3; ++k)
            corner[k] = origin + rot * Scale(g.mesh->vertices[g.mesh->indices[triangle * 3 + k]], g.meshScale);
        Vec3 n = Cross(corner[1] - corner[0], corner[2] - corner[0]);
        float area = n.Length();
        if (area < 1e-9f) continue;
        n = n * (1.0f / area);
        if (std::abs(Dot(point - corner[0], n)) > 1e-3f) continue;
        bool inside = true;
        for (int k = 0; k < 3 && inside; ++k) {
            Vec3 edge = corner[(k + 1) % 3] - corner[k];
            inside = Dot(Cross(edge, point - corner[k]), n) >= -1e-3f * edge.Length();
        }
        if (inside) return c;
    }
    return fallback;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit* hit) {
    SyncStructure();
    Vec3 dir = direction.Normalized();
    if (dir.SqrLength() == 0 || !(maxDistance > 0)) return false;
    float length = std::min(maxDistance, kMaxRayLength);
    btVector3 from = Bt(origin), to = Bt(origin + dir * length);
    AllRayHits cb(rayHits_);
    dynamics_->rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    // Colliders found to contain the origin (a few at most; a longer list only costs repeated checks).
    std::array<const Collider*, 8> containing{};
    size_t containingCount = 0;
    for (const RayHitRecord& h : cb.hits) {
        auto* owner = static_cast<const PhysicsOwner*>(h.object->getUserPointer());
        if (!owner) continue;
        Collider* c = nullptr;
        int triangle = h.triangle;
        if (!owner->body) {
            c = ColliderOf(h.object, -1);
        } else if (h.part < 0) {
            // A compound body reports a simple part's number in the triangle slot.
            c = ColliderOf(h.object, h.triangle);
            triangle = -1;
        } else {
            // A triangle surface in a body reports only its triangle: the part is
            // the mesh whose triangle of that number holds the hit point.
            c = MeshPartWithTriangle(*owner->body, h.triangle, origin + dir * (h.fraction * length));
        }
        if (!c || c->isTrigger || c->gameObject().markedForDestroy()) continue;
        if (!((layerMask >> c->gameObject().layer()) & 1)) continue;
        if (std::find(containing.begin(), containing.begin() + containingCount, c) != containing.begin() + containingCount)
            continue;
        if (c->ContainsPoint(origin)) {
            if (containingCount < containing.size()) containing[containingCount++] = c;
            continue;
        }
        // Leaving a closed surface through its back faces: the origin is inside it.
        if (triangle >= 0) {
            ColliderGeometry g = c->Geometry();
            if (g.kind == ColliderGeometry::Kind::Mesh && g.mesh && static_cast<size_t>(triangle) < g.mesh->triangleCount()) {
                Vec3 local = g.mesh->TriangleNormal(static_cast<size_t>(triangle));
                Vec3 n = c->transform().rotation() * Vec3(local.x / (g.meshScale.x == 0 ? 1 : g.meshScale.x),
                                                           local.y / (g.meshScale.y == 0 ? 1 : g.meshScale.y),
                                                           local.z / (g.meshScale.z == 0 ? 1 : g.meshScale.z));
                if (Dot(n, dir) > 0) continue;
            }
        }
        if (hit) {
            hit->collider = c;
            hit->gameObject = &c->gameObject();
            hit->rigidbody = c->attachedRigidbody();
            hit->distance = h.fraction * length;
            hit->point = origin + dir * hit->distance;
            Vec3 n = Mv(h.normal).Normalized();
            if (Dot(n, dir) > 0) n = -n;
            hit->normal = n;
        }
        return true;
    }
    return false;
}

// ---------------- the capsule mover ----------------

namespace {

struct SweepHit {
    bool hit = false;
    float fraction = 1;
    Vec3 normal;
    Vec3 point;
    Collider* collider = nullptr;
};

// Nearest solid surface a convex shape meets on its way, skipping itself,
// triggers, ignored pairs and surfaces it is already leaving.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld& physics;
    const btCollisionObject* self;
    const Collider* selfCollider;
    btVector3 direction;
    SweepHit best;
    SweepCallback(const PhysicsWorld& p, const btCollisionObject* s, const Collider* c, btVector3 d)
        : physics(p), self(s), selfCollider(c), direction(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (obj == self || (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return (proxy->m_collisionFilterGroup &
                (PhysicsGroup::kStatic | PhysicsGroup::kMoving | PhysicsGroup::kDynamic)) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(direction) > -1e-4f) return m_closestHitFraction;  // grazing or moving away
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        auto* owner = static_cast<const PhysicsOwner*>(r.m_hitCollisionObject->getUserPointer());
        int child = owner && owner->body && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = physics.ColliderOf(r.m_hitCollisionObject, child);
        if (!c || physics.IsIgnored(c, selfCollider)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best.hit = true;
        best.fraction = r.m_hitFraction;
        best.normal = Mv(n).Normalized();
        best.point = Mv(r.m_hitPointLocal);
        best.collider = c;
        return r.m_hitFraction;
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld& physics;
    const btCollisionObject* self;
    const Collider* selfCollider;
    float depth = 0;
    Vec3 push;
    PenetrationCallback(const PhysicsWorld& p, const btCollisionObject* s, const Collider* c)
        : physics(p), self(s), selfCollider(c) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (obj == self || (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return (proxy->m_collisionFilterGroup &
                (PhysicsGroup::kStatic | PhysicsGroup::kMoving | PhysicsGroup::kDynamic)) != 0;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        float d = cp.getDistance();
        if (d >= -1e-4f || -d <= depth) return 0;
        bool selfIsA = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        auto* owner = static_cast<const PhysicsOwner*>(other->getUserPointer());
        int child = owner && owner->body ? (selfIsA ? index1 : index0) : -1;
        Collider* c = physics.ColliderOf(other, child);
        if (!c || physics.IsIgnored(c, selfCollider)) return 0;
        depth = -d;
        push = Mv(selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        return 0;
    }
};

}  // namespace

int PhysicsWorld::MoveCharacter(CharacterController& cc, Vec3 motion) {
    SyncStructure();
    ColliderSlot* s = cc.slot_;
    Transform& t = cc.transform();
    if (!s || !s->object) {
        t.Translate(motion);
        return CollisionFlags::kNone;
    }
    if (s->signature != Signature(cc)) MakeStandalone(*s);
    btCollisionObject& obj = *s->object;
    auto* shape = static_cast<btConvexShape*>(s->shape.get());
    ColliderGeometry g = cc.Geometry();
    Quat rot = t.rotation();
    const Vec3 start = t.position() + rot * g.center;
    Vec3 pos = start;
    const float skin = std::max(cc.skinWidth, 0.001f);
    const float walkable = std::cos(Clamp(cc.slopeLimit, 0.0f, 90.0f) * kDegToRad);
    int flags = CollisionFlags::kNone;
    // Up, four slides and down: at most six surfaces touched in one move.
    std::array<ControllerColliderHit, 6> touched;
    size_t touchedCount = 0;

    auto place = [&](Vec3 p) {
        obj.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(p)));
    };
    auto sweep = [&](Vec3 from, Vec3 delta) {
        SweepCallback cb(*this, &obj, &cc, Bt(delta.Normalized()));
        if (delta.SqrLength() < 1e-12f) return cb.best;
        btTransform a(btQuaternion::getIdentity(), Bt(from)), b(btQuaternion::getIdentity(), Bt(from + delta));
        dynamics_->convexSweepTest(shape, a, b, cb, 0.0f);
        return cb.best;
    };
    auto record = [&](const SweepHit& h) {
        if (!h.collider || touchedCount == touched.size()) return;
        ControllerColliderHit& hit = touched[touchedCount++];
        hit = ControllerColliderHit{};
        hit.controller = &cc;
        hit.collider = h.collider;
        hit.gameObject = &h.collider->gameObject();
        hit.rigidbody = h.collider->attachedRigidbody();
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = motion.Normalized();
        hit.moveLength = motion.Length();
    };
    auto classify = [&](Vec3 n) {
        if (n.y > 0.7f) return CollisionFlags::kBelow;
        if (n.y < -0.7f) return CollisionFlags::kAbove;
        return CollisionFlags::kSides;
    };

    // 0. Step out of anything the capsule was put into (a height change, a moving door).
    for (int i = 0; i < 4; ++i) {
        place(pos);
        PenetrationCallback pc(*this, &obj, &cc);
        dynamics_->contactTest(&obj, pc);
        if (pc.depth <= 0) break;
        pos += pc.push * (pc.depth + 0.001f);
    }

    Vec3 horizontal(motion.x, 0, motion.z);
    const bool movingSideways = horizontal.SqrLength() > 1e-12f;
    // 1. Up: the step height (so low steps are walked over) and any upward part of the move.
    float stepUp = movingSideways ? std::max(cc.stepOffset, 0.0f) : 0.0f;
    float rise = std::max(motion.y, 0.0f);
    float up = stepUp + rise;
    float climbed = 0;
    if (up > 0) {
        SweepHit h = sweep(pos, Vec3::Up() * up);
        climbed = h.hit ? std::max(0.0f, h.fraction * up - skin) : up;
        pos.y += climbed;
        if (h.hit && climbed < rise) {
            flags |= CollisionFlags::kAbove;
            record(h);
        }
    }
    float steppedUp = std::max(0.0f, climbed - rise);
    // 2. Sideways, sliding along what it meets (walls push only sideways, never up).
    Vec3 remaining = horizontal;
    for (int i = 0; i < 4 && remaining.SqrLength() > 1e-12f; ++i) {
        SweepHit h = sweep(pos, remaining);
        float len = remaining.Length();
        Vec3 dir = remaining / len;
        if (!h.hit) {
            pos += remaining;
            break;
        }
        float moved = std::max(0.0f, h.fraction * len - skin);
        pos += dir * moved;
        flags |= CollisionFlags::kSides;
        record(h);
        Vec3 left = dir * (len - moved);
        Vec3 n(h.normal.x, 0, h.normal.z);
        if (n.SqrLength() < 1e-8f) break;
        n = n.Normalized();
        remaining = left - n * Dot(left, n);
        if (Dot(remaining, horizontal) <= 0) break;
    }
    // 3. Down: back over the step, and any downward part of the move.
    float down = steppedUp + std::max(-motion.y, 0.0f);
    bool grounded = false;
    if (down > 0) {
        // Probe a skin further than the move, so resting a skin above the floor still counts as standing on it.
        float probe = down + skin * 2;
        SweepHit h = sweep(pos, Vec3::Up() * -probe);
        if (h.hit) {
            pos.y -= Clamp(h.fraction * probe - skin, 0.0f, down);
            int side = classify(h.normal);
            flags |= side == CollisionFlags::kBelow || h.normal.y >= walkable ? CollisionFlags::kBelow : side;
            grounded = h.normal.y > 0.05f;
            record(h);
        } else {
            pos.y -= down;
        }
    }

    place(pos);
    dynamics_->updateSingleAabb(&obj);
    Placed(s->owner);
    t.SetPosition(pos - rot * g.center);
    s->syncedVersion = t.version();
    float dt = world_.deltaTime();
    cc.velocity_ = dt > 0 ? (pos - start) / dt : Vec3{};
    cc.grounded_ = grounded;
    cc.flags_ = flags;

    // Tell the scripts on the mover what it touched.
    if (touchedCount > 0) {
        ReceiversOf(*s);
        for (size_t i = 0; i < touchedCount; ++i) {
            const ControllerColliderHit& hit = touched[i];
            // A callback may change the mover's scripts: the list is read afresh for each hit.
            for (size_t k = 0; k < s->hitListeners.size() && cc.slot_ == s; ++k) {
                auto [b, listener] = s->hitListeners[k];
                if (!b->isActiveAndEnabled()) continue;
                world_.Guard(*b, "OnControllerColliderHit", [&] { listener->OnControllerColliderHit(hit); });
            }
        }
    }
    return flags;
}

// ---------------- the navmesh's input ----------------

void PhysicsWorld::NoteStaticChange(const btCollisionObject& o) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    // Nobody may be taking them (a world without navigation): past a few hundred, one box covers all.
    if (staticChanges_.size() >= 256) {
        auto& all = staticChanges_.front();
        Vec3 a = Mv(lo), b = Mv(hi);
        all.first = {std::min(all.first.x, a.x), std::min(all.first.y, a.y), std::min(all.first.z, a.z)};
        all.second = {std::max(all.second.x, b.x), std::max(all.second.y, b.y), std::max(all.second.z, b.z)};
        return;
    }
    staticChanges_.push_back({Mv(lo), Mv(hi)});
}

std::vector<std::pair<Vec3, Vec3>> PhysicsWorld::TakeStaticChanges() {
    std::vector<std::pair<Vec3, Vec3>> out;
    out.swap(staticChanges_);
    return out;
}

std::vector<Collider*> PhysicsWorld::StaticSolidColliders() const {
    std::vector<Collider*> out;
    for (auto& s : colliders_)
        if (s->isStaticGeometry && s->object) out.push_back(s->collider);
    return out;
}

}  // namespace morva
