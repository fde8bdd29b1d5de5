// What scripts ask of the physics: ray and line casts with a length and a
// layer mask, ignoring collisions between two colliders, gravity, and the
// records handed to collision callbacks. The simulation itself runs in the
// fixed step (see PhysicsWorld); scripts never see the library under it.
#pragma once

#include <limits>
#include <string>

#include "engine/core/math.h"

namespace morva {

class Collider;
class Rigidbody;
class GameObject;

// Layer masks: bit N selects layer N.
namespace Layers {
constexpr int kAll = ~0;
// Objects on this layer are skipped by rays unless a mask names it.
constexpr int kIgnoreRaycast = 2;
// What casts use when the caller gives no mask: everything but kIgnoreRaycast.
constexpr int kDefaultRaycast = ~(1 << kIgnoreRaycast);
constexpr int Mask(int layer) { return 1 << layer; }
}  // namespace Layers

// What a ray or line cast hit.
struct RaycastHit {
    Collider* collider = nullptr;
    // The collider's object; `tag()` is its tag.
    GameObject* gameObject = nullptr;
    // The body the collider belongs to (its own or a parent's), or nullptr.
    Rigidbody* rigidbody = nullptr;
    Vec3 point;
    Vec3 normal;
    // Metres from the ray's origin.
    float distance = 0;
    const std::string& tag() const;
};

// Handed to OnCollisionEnter: the other side of a new contact.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    // A contact point and the normal pointing from the other side towards this one.
    Vec3 point;
    Vec3 normal;
    // Velocity of the other side relative to this one, metres per second.
    Vec3 relativeVelocity;
};

namespace Physics {
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Casts a ray of `maxDistance` metres from `origin` along `direction`; true and `hit`
// for the nearest solid collider on a layer of `layerMask`. Never reports a collider
// that contains the origin, never a trigger volume.
bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = Layers::kDefaultRaycast);
// The same without the hit details.
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity, int layerMask = Layers::kDefaultRaycast);
// A ray from a camera (Camera::ScreenPointToRay) or any other Ray.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = Layers::kDefaultRaycast);
// Casts from `start` to `end`; true and `hit` when something solid lies between.
bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, int layerMask = Layers::kDefaultRaycast);
bool Linecast(Vec3 start, Vec3 end, int layerMask = Layers::kDefaultRaycast);

// Stops (or, with `ignore` false, restores) contacts and trigger events between two colliders.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
bool GetIgnoreCollision(const Collider& a, const Collider& b);

// Gravity in metres per second squared (default 0, -9.81, 0).
Vec3 gravity();
void SetGravity(Vec3 g);
}  // namespace Physics

}  // namespace morva
