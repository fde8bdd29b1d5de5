// The player's (or any walker's) capsule mover: `Move` slides the capsule
// along walls, climbs steps up to `stepOffset`, refuses slopes steeper than
// `slopeLimit` and reports whether the last move ended on the ground. The
// capsule is also a collider: triggers see it, bodies bump into it, and
// ignored pairs (Physics::IgnoreCollision) let it pass.
//
// Height, radius and centre read back exactly as set; changing the height
// keeps the centre where it is (the capsule shrinks towards it).
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace morva {

class CharacterController;

// Sides of the capsule the last move touched (bits of Move's result).
namespace CollisionFlags {
constexpr int kNone = 0;
constexpr int kSides = 1;
constexpr int kAbove = 2;
constexpr int kBelow = 4;
}  // namespace CollisionFlags

// What the capsule touched during a move.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 point;
    Vec3 normal;
    // The direction of the move and how far it was meant to go, metres.
    Vec3 moveDirection;
    float moveLength = 0;
};

// Scripts on the controller's object that want to hear about touches derive
// from this too (class pushRigidbody : public Behaviour, public ControllerHitListener).
class ControllerHitListener {
public:
    virtual ~ControllerHitListener() = default;
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) = 0;
};

class CharacterController : public Collider {
public:
    // End to end, metres.
    float height = 2;
    float radius = 0.5f;
    // Steepest walkable slope in degrees.
    float slopeLimit = 45;
    // Highest step climbed without jumping, metres.
    float stepOffset = 0.3f;
    // Gap kept to surfaces, metres.
    float skinWidth = 0.02f;

    static void Reflect(TypeBuilder<CharacterController>& t) {
        t.Field("height", &CharacterController::height)
            .Field("radius", &CharacterController::radius)
            .Field("slopeLimit", &CharacterController::slopeLimit)
            .Field("stepOffset", &CharacterController::stepOffset)
            .Field("skinWidth", &CharacterController::skinWidth);
    }

    // Moves by `motion` metres in world space, sliding and stepping; returns CollisionFlags bits.
    int Move(Vec3 motion);
    // The last move ended touching ground below.
    bool isGrounded() const { return grounded_; }
    // Metres per second of the last move (zero once the object was teleported).
    Vec3 velocity() const { return velocity_; }
    int collisionFlags() const { return flags_; }

    ColliderGeometry Geometry() const override;

protected:
    void EngineEnable() override;

private:
    friend class PhysicsWorld;
    friend class CharacterMover;
    bool grounded_ = false;
    Vec3 velocity_;
    int flags_ = 0;
};

}  // namespace morva
