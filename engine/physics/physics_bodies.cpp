/*
 * Turns colliders, rigidbodies and hinge joints into Bullet objects and keeps them in the dynamics
 * world. A collider without a body gets a collision object of its own, while the colliders of a
 * body become children of one compound shape. Both paths build their shapes through BuildShape,
 * and the slots own what they build while Bullet holds raw pointers, so an object has to leave the
 * world before it is freed. Joints come last, because a constraint needs the bodies it links to
 * exist.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"

namespace morva {

namespace {

// Unity-style drag (v /= 1 + drag·dt) as the library's damping fraction per second.
float DampingOf(float drag) { return drag <= 0 ? 0.0f : Clamp(1.0f - 1.0f / (1.0f + drag), 0.0f, 1.0f); }

// The smallest sphere or capsule radius (metres), and the stand-in sphere of an empty mesh;
// raising it makes tiny or degenerate colliders collide as larger balls.
constexpr float kMinShapeRadius = 0.001f;
// The least mass (kg) a free body gets, so a massless one still moves; raising it makes
// near-massless bodies heavier.
constexpr float kMinBodyMass = 0.0001f;
// Inertia per kg of a free body without parts (it has no shape to take it from); raising it
// makes such a body harder to turn.
constexpr float kPartlessInertiaPerKg = 0.1f;
// A joint axis shorter than this squared length is taken as the local x axis; raising it
// lets longer near-zero axes fall back.
constexpr float kMinAxisSqrLength = 1e-12f;

}  // namespace

// ---------------- shapes ----------------

void PhysicsWorld::BuildShape(ColliderSlot& s, bool forceConvex) {
    // Builds the slot's shape from the collider's current geometry and records the signature it
    // was built from. The shape is centred on its own origin; callers add the position through
    // ColliderWorldTransform.
    ColliderGeometry g = s.collider->Geometry();
    s.signature = Signature(*s.collider);
    s.triangles.reset();
    using Kind = ColliderGeometry::Kind;
    Kind kind = g.kind;
    // Bullet's triangle mesh shape is meant for surfaces that do not move dynamically and cannot
    // supply inertia, so a mesh on a free body falls back to its hull.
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
        case Kind::Sphere: shape = std::make_unique<btSphereShape>(std::max(g.radius, kMinShapeRadius)); break;
        case Kind::Capsule: {
            float r = std::max(g.radius, kMinShapeRadius);
            // Bullet wants the length between the cap centres, not the full height: height 2 with
            // radius 0.5 gives 1. A height of 0.6 would give a negative length, so it becomes 0,
            // which is a sphere.
            float cyl = std::max(g.height - 2 * r, 0.0f);
            if (g.axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (g.axis == 2) shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else shape = std::make_unique<btCapsuleShape>(r, cyl);
            break;
        }
        case Kind::ConvexMesh: {
            // Points are added without refreshing the bounds each time; one recalcLocalAabb after
            // the loop does it for the whole hull.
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
            // A mesh without triangles gets the tiny sphere, since a triangle tree needs something
            // to hold. The triangle store is then dropped, as nothing refers to it.
            if (s.triangles->getNumTriangles() == 0) {
                shape = std::make_unique<btSphereShape>(kMinShapeRadius);
                s.triangles.reset();
            } else {
                // The shape reads its triangles through this pointer without owning them, so
                // `s.triangles` must live as long as the shape is in use.
                shape = std::make_unique<btBvhTriangleMeshShape>(s.triangles.get(), true);
            }
            break;
        }
    }
    shape->setUserPointer(s.collider);
    s.shape = std::move(shape);
}

// Replaces the slot's own collision object with a fresh one. It is static when the game object is,
// otherwise kinematic; a character controller counts as moving even on a static object.
void PhysicsWorld::MakeStandalone(ColliderSlot& s) {
    DropStandalone(s);
    Collider& c = *s.collider;
    BuildShape(s, false);
    bool isCharacter = dynamic_cast<CharacterController*>(&c) != nullptr;
    bool isStatic = c.gameObject().isStatic() && !isCharacter;
    using namespace PhysicsGroup;
    // The character test comes first, so a controller stays in kCharacter even if it is a trigger.
    // Otherwise, a trigger on a static object gives kStaticTrigger and a solid collider on a
    // moving one gives kMoving.
    s.group = isCharacter ? kCharacter : c.isTrigger ? (isStatic ? kStaticTrigger : kMovingTrigger) : (isStatic ? kStatic : kMoving);
    bool staticGeometry = s.group == kStatic;
    // The version also rises when the slot was static before, because its shape or pose may have
    // changed.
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
        // Bullet skips pairs in which both objects are inactive. Static objects sleep, while the
        // kinematic ones below stay awake and so are still tested against them.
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
    // The change is noted while the object still exists with its old placement, before it is
    // removed and freed.
    if (s.isStaticGeometry) NoteStaticChange(*s.object);
    dynamics_->removeCollisionObject(s.object.get());
    s.object.reset();
    if (s.isStaticGeometry) ++staticVersion_;
    s.isStaticGeometry = false;
}

// ---------------- bodies ----------------

void PhysicsWorld::RemoveBodyFromWorld(BodySlot& b) {
    // The `inWorld` flag makes a second call harmless, and a slot without a body is accepted too.
    if (b.body && b.inWorld) dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Copies the rigidbody's settings into the slot and the Bullet body, which must already exist
// along with its compound. RebuildBody calls this while the body is out of the world, because
// addRigidBody afterwards reads the flags set here.
void PhysicsWorld::ApplyBodySettings(BodySlot& b) {
    Rigidbody& rb = *b.rigidbody;
    b.kinematic = rb.isKinematic;
    b.gravity = rb.useGravity;
    b.mass = rb.mass;
    btRigidBody& body = *b.body;
    // The library marks a massless body static; a free body must lose that mark again.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                             btCollisionObject::CF_STATIC_OBJECT);
    // A body without colliders has an empty compound, so it is kept from pushing on anything.
    if (b.parts.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        float mass = std::max(rb.mass, kMinBodyMass);
        btVector3 inertia(mass * kPartlessInertiaPerKg, mass * kPartlessInertiaPerKg, mass * kPartlessInertiaPerKg);
        if (!b.parts.empty()) b.compound->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        // A body that was kinematic is in DISABLE_DEACTIVATION, a state plain setActivationState
        // does not leave, so the change is forced.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    // Written after setMassProps, which changes the static flag itself according to the mass.
    body.setCollisionFlags(flags);
    // A drag of 0.25 becomes 1 - 1/1.25 = 0.2, and zero or negative drag gives no damping.
    body.setDamping(DampingOf(rb.drag), DampingOf(rb.angularDrag));
    body.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
    body.setFlags(rb.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body.updateInertiaTensor();
}

// Builds the compound shape anew from `b.parts` and creates the Bullet body, or reuses the
// existing one. Reuse matters to joints, whose constraints refer to that very body. The body
// leaves the world meanwhile and returns with its new group and settings.
void PhysicsWorld::RebuildBody(BodySlot& b) {
    Rigidbody& rb = *b.rigidbody;
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    bool existed = b.body != nullptr;
    if (existed) {
        linear = b.body->getLinearVelocity();
        angular = b.body->getAngularVelocity();
    }
    // Constraints on this body are taken out for the rebuild but not destroyed; they go back in
    // once the body is in the world again.
    std::vector<btTypedConstraint*> held;
    for (auto& j : joints_)
        if (j->constraint && (j->a == &b || j->b == &b)) {
            dynamics_->removeConstraint(j->constraint.get());
            held.push_back(j->constraint.get());
        }
    RemoveBodyFromWorld(b);

    const Transform& t = rb.transform();
    btTransform pose(Bt(t.rotation()), Bt(t.position()));
    // Child poses are relative to the body: with no rotation, a body at x = 10 and a collider at x
    // = 12 give a child at x = 2.
    btTransform inverse = pose.inverse();
    auto compound = std::make_unique<btCompoundShape>();
    for (size_t i = 0; i < b.parts.size(); ++i) {
        ColliderSlot& part = *b.parts[i];
        BuildShape(part, !rb.isKinematic);
        // Keeps the slot's place in `b.parts` equal to its child number in the compound.
        part.childIndex = static_cast<int>(i);
        compound->addChildShape(inverse * ColliderWorldTransform(*part.collider, part.collider->Geometry()), part.shape.get());
    }
    // The body is pointed at the new compound before the assignment below destroys the old one.
    if (b.body) b.body->setCollisionShape(compound.get());
    b.compound = std::move(compound);
    if (!b.body) {
        b.motion = std::make_unique<btDefaultMotionState>(pose);
        // Mass 1 is a placeholder that ApplyBodySettings replaces.
        btRigidBody::btRigidBodyConstructionInfo info(1, b.motion.get(), b.compound.get());
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.owner);
    } else {
        b.body->setWorldTransform(pose);
        // Bullet reads a kinematic body's pose from its motion state, so this copy has to move
        // along with the body's transform.
        b.motion->setWorldTransform(pose);
    }
    ApplyBodySettings(b);
    int group = b.kinematic ? PhysicsGroup::kMoving : PhysicsGroup::kDynamic;
    dynamics_->addRigidBody(b.body.get(), group, PhysicsGroup::MaskOf(group));
    // With BT_DISABLE_WORLD_GRAVITY set, addRigidBody leaves the body's gravity as it was, so an
    // earlier value must be cleared here.
    if (!b.gravity) b.body->setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
    if (existed && !b.kinematic) {
        b.body->setLinearVelocity(linear);
        b.body->setAngularVelocity(angular);
    }
    // A velocity set in advance wins over the one restored above. On a kinematic body it stays
    // pending until a rebuild finds the body free.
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
    // The joint entries themselves stay in the list without a constraint, so SyncJoints can build
    // them again later. Each constraint leaves the world before it is freed.
    for (auto& j : joints_)
        if (j->constraint && (j->a == b || j->b == b)) {
            dynamics_->removeConstraint(j->constraint.get());
            j->constraint.reset();
            j->a = j->b = nullptr;
        }
}

// Creates the missing constraints. A joint whose own or connected body is not ready is skipped and
// tried again on the next call; existing constraints are left alone, so later changes to anchor,
// axis or limits are not picked up here.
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
        // Bullet bodies carry no scale, so the anchor is scaled first: (0,1,0) at scale 2 becomes
        // (0,2,0).
        btVector3 pivotA = Bt(Scale(joint.anchor, t.lossyScale()));
        Vec3 axisLocal = joint.axis.SqrLength() > kMinAxisSqrLength ? joint.axis.Normalized() : Vec3::Right();
        btVector3 axisA = Bt(axisLocal);
        if (b) {
            btTransform ta = a->body->getWorldTransform(), tb = b->body->getWorldTransform();
            // Expresses the same world point and axis in b's frame. Without rotation, a at x = 0,
            // b at x = 3 and a pivot at x = 1 give pivotB x = -2. The bodies' poses at this moment
            // thus become the hinge's rest position.
            btVector3 pivotB = tb.inverse() * (ta * pivotA);
            btVector3 axisB = tb.getBasis().transpose() * (ta.getBasis() * axisA);
            j->constraint = std::make_unique<btHingeConstraint>(*a->body, *b->body, pivotA, pivotB, axisA, axisB);
        } else {
            // Without a connected body, the hinge holds `a` to a fixed point in the world.
            j->constraint = std::make_unique<btHingeConstraint>(*a->body, pivotA, axisA);
        }
        if (joint.useLimits) j->constraint->setLimit(joint.minAngle * kDegToRad, joint.maxAngle * kDegToRad);
        j->a = a;
        j->b = b;
        // Passing true turns off collisions between the two linked bodies.
        dynamics_->addConstraint(j->constraint.get(), true);
        a->body->activate(true);
    }
}

}  // namespace morva
