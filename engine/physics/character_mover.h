// The capsule mover behind CharacterController::Move: one move of the capsule
// by a motion in world space, in five steps, each a function: step out of
// anything it was put into, rise by the step height, slide sideways along what
// it meets, come back down onto the ground, and report the result to the
// controller and the scripts that hear its touches. Engine-internal.
#pragma once

#include <array>
#include <cstddef>

#include "engine/physics/physics_world.h"

namespace morva {

class CharacterMover {
public:
    // Sideways sweeps in one move at most; raising it lets the capsule slide round more
    // corners in one move at the cost of more sweeps.
    static constexpr int kMaxSlides = 4;
    // Surfaces one move can touch: the rise, every slide and the step down.
    static constexpr size_t kMaxTouches = 1 + kMaxSlides + 1;

    // `slot` is the controller's live collision object, its shape up to date.
    CharacterMover(PhysicsWorld& physics, ColliderSlot& slot, CharacterController& cc, Vec3 motion);

    // Moves the capsule and returns the CollisionFlags bits of what it touched.
    int Run();

private:
    // The nearest solid surface a sweep met.
    struct Hit {
        bool hit = false;
        float fraction = 1;
        Vec3 normal;
        Vec3 point;
        Collider* collider = nullptr;
    };

    void Depenetrate();
    void StepUp();
    void Slide();
    void StepDown();
    int Report();

    void Place(Vec3 p);
    Hit Sweep(Vec3 from, Vec3 delta) const;
    void Record(const Hit& h);
    void WriteBack();
    void TellScripts();

    PhysicsWorld& physics_;
    ColliderSlot& slot_;
    CharacterController& cc_;
    btCollisionObject& object_;
    btConvexShape& shape_;
    const Vec3 motion_;
    const Vec3 horizontal_;  // the motion's part along the ground
    const Quat rotation_;    // of the controller's object
    const Vec3 center_;      // of the capsule, in the object's space
    const Vec3 start_;       // the capsule's centre before the move
    const float skin_;       // metres kept between the capsule and what it meets
    const float walkable_;   // the least normal y of ground it can stand on (its slope limit)
    Vec3 pos_;               // the capsule's centre as the move goes on
    float rise_ = 0;         // the upward part of the motion
    float steppedUp_ = 0;    // how far the step up rose beyond that, to come down again
    bool grounded_ = false;
    int flags_ = 0;
    std::array<ControllerColliderHit, kMaxTouches> touched_;
    size_t touchedCount_ = 0;
};

}  // namespace morva
