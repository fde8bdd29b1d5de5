/*
 * Enters the hinge into the physics world while it is enabled and answers queries from its slot,
 * after a SyncStructure call.
 */
#include "engine/physics/hinge_joint.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace morva {

void HingeJoint::EngineEnable() { PhysicsWorld::Of(world()).AddJoint(*this); }
void HingeJoint::EngineDisable() { PhysicsWorld::Of(world()).RemoveJoint(*this); }

// Zero also stands for a hinge without a constraint; isConnected tells the two apart.
float HingeJoint::angle() const {
    if (!slot_) return 0;
    PhysicsWorld::Of(world()).SyncStructure();
    return slot_->constraint ? slot_->constraint->getHingeAngle() * kRadToDeg : 0.0f;
}

bool HingeJoint::isConnected() const {
    if (!slot_) return false;
    PhysicsWorld::Of(world()).SyncStructure();
    return slot_->constraint != nullptr;
}

MORVA_REGISTER(HingeJoint, Component)

}  // namespace morva
