// A hinge: holds a body to the world (or to `connectedBody`) so that it can
// only turn about one axis through an anchor, optionally within limits
// (a plank nailed at one end, a hanging sign). Destroying the component
// frees the body.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/physics/rigidbody.h"

namespace morva {

struct JointSlot;

class HingeJoint : public Component {
public:
    // The other body, or null to hinge on the world.
    Ref<Rigidbody> connectedBody;
    // Pivot point in the object's local space (metres before scale).
    Vec3 anchor;
    // Turning axis in the object's local space.
    Vec3 axis = Vec3::Right();
    bool useLimits = false;
    // Limits in degrees from the pose at which the joint was made.
    float minAngle = -90;
    float maxAngle = 90;

    static void Reflect(TypeBuilder<HingeJoint>& t) {
        t.Field("connectedBody", &HingeJoint::connectedBody)
            .Field("anchor", &HingeJoint::anchor)
            .Field("axis", &HingeJoint::axis)
            .Field("useLimits", &HingeJoint::useLimits)
            .Field("minAngle", &HingeJoint::minAngle)
            .Field("maxAngle", &HingeJoint::maxAngle);
    }

    // Current angle in degrees from the pose at which the joint was made.
    float angle() const;
    // True while the joint holds its body (it needs a live Rigidbody on its object).
    bool isConnected() const;

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    friend class PhysicsWorld;
    JointSlot* slot_ = nullptr;
};

}  // namespace morva
