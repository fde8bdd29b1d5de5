/*
 * Passes velocity, force and torque calls on to the Bullet body held in `slot_`, and enters or
 * removes the component in the world's PhysicsWorld as it is enabled or disabled. Calls reach the
 * body through LiveBody, which brings the physics up to date first, so a call sees changes made
 * earlier in the same step. Calls that change motion leave a kinematic body alone and wake a free
 * one before touching it.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"

namespace morva {

namespace {
// The live library body, once the physics has caught up with this component.
btRigidBody* LiveBody(const Rigidbody& rb, BodySlot* slot) {
    if (!slot) return nullptr;
    PhysicsWorld& physics = PhysicsWorld::Of(rb.world());
    physics.SyncStructure();
    physics.RefreshBody(*slot);
    return slot->body.get();
}
}  // namespace

void Rigidbody::EngineEnable() { PhysicsWorld::Of(world()).AddBody(*this); }
void Rigidbody::EngineDisable() { PhysicsWorld::Of(world()).RemoveBody(*this); }

Vec3 Rigidbody::velocity() const {
    btRigidBody* b = LiveBody(*this, slot_);
    if (!b) return hasPendingVelocity_ ? pendingVelocity_ : Vec3{};
    return isKinematic ? Vec3{} : Mv(b->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vec3 v) {
    btRigidBody* b = LiveBody(*this, slot_);
    if (!b) {
        // One velocity is kept, so the last call before the body exists wins. The flag tells a
        // requested zero from no request.
        pendingVelocity_ = v;
        hasPendingVelocity_ = true;
        return;
    }
    if (slot_->kinematic) return;
    // Bullet does not move a sleeping body, and setting its velocity does not wake it.
    b->activate(true);
    b->setLinearVelocity(Bt(v));
}

Vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = LiveBody(*this, slot_);
    return b && !slot_->kinematic ? Mv(b->getAngularVelocity()) : Vec3{};
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    btRigidBody* b = LiveBody(*this, slot_);
    if (!b || slot_->kinematic) return;
    b->activate(true);
    b->setAngularVelocity(Bt(w));
}

namespace {
// A force mode as the change it makes this step: an impulse (newton-seconds) through the centre.
btVector3 AsImpulse(Vec3 f, ForceMode mode, float mass) {
    // Bullet divides an impulse by the mass, so modes that ignore mass multiply by it first: with
    // mass 2, a VelocityChange of 3 becomes an impulse of 6 and ends as 3 m/s.
    const float dt = World::kFixedDeltaTime;
    switch (mode) {
        case ForceMode::Force: return Bt(f * dt);
        case ForceMode::Acceleration: return Bt(f * (dt * mass));
        case ForceMode::Impulse: return Bt(f);
        case ForceMode::VelocityChange: return Bt(f * mass);
    }
    return Bt(f);
}
}  // namespace

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    btRigidBody* b = LiveBody(*this, slot_);
    if (!b || slot_->kinematic) return;
    b->activate(true);
    b->applyCentralImpulse(AsImpulse(force, mode, mass));
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    btRigidBody* b = LiveBody(*this, slot_);
    if (!b || slot_->kinematic) return;
    b->activate(true);
    // Bullet wants the offset from the centre of mass in world axes: centre (0,1,0) and point
    // (0,2,0) give (0,1,0).
    b->applyImpulse(AsImpulse(force, mode, mass), Bt(worldPoint) - b->getCenterOfMassPosition());
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* b = LiveBody(*this, slot_);
    if (!b || slot_->kinematic) return;
    b->activate(true);
    btVector3 t = Bt(torque);
    const float dt = World::kFixedDeltaTime;
    // Force and Impulse pass through the body's inertia; the other two modes add to the angular
    // velocity directly, so inertia plays no part.
    switch (mode) {
        case ForceMode::Force: b->applyTorqueImpulse(t * dt); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::Acceleration: b->setAngularVelocity(b->getAngularVelocity() + t * dt); break;
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t); break;
    }
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = LiveBody(*this, slot_);
    return b && !slot_->kinematic && !b->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = LiveBody(*this, slot_)) b->activate(true);
}

MORVA_REGISTER(Rigidbody, Component)

}  // namespace morva
