// Rigid bodies: a free body falls, is pushed by forces and contacts and
// moves its object; a kinematic body follows its object's transform (moved
// by scripts or clips) and pushes free bodies out of its way. Switching
// `isKinematic` (or gravity, mass) takes effect at the next physics step.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/physics/physics.h"

namespace morva {

struct BodySlot;  // the physics' record of a live body

enum class ForceMode {
    Force,           // newtons, spread over the physics step
    Acceleration,    // metres per second squared, mass ignored
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once, mass ignored
};

class Rigidbody : public Component {
public:
    // Kilograms.
    float mass = 1;
    // Linear and angular damping per second (0 = none).
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // Keeps the body from turning (it still moves).
    bool freezeRotation = false;

    static void Reflect(TypeBuilder<Rigidbody>& t) {
        t.Field("mass", &Rigidbody::mass)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("freezeRotation", &Rigidbody::freezeRotation);
    }

    // Switches between kinematic and free (the same as writing `isKinematic`).
    void SetKinematic(bool kinematic) { isKinematic = kinematic; }
    // Metres per second (zero for a kinematic body between steps).
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    // Pushes the body through its centre of mass (ignored by kinematic bodies).
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Pushes at a world point, which also turns the body.
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // Whether the physics has put the body to rest; WakeUp makes it move again.
    bool IsSleeping() const;
    void WakeUp();

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    friend class PhysicsWorld;
    BodySlot* slot_ = nullptr;
    // Forces asked for before the body joined the physics (it joins at the next step).
    Vec3 pendingVelocity_;
    bool hasPendingVelocity_ = false;
};

}  // namespace morva
