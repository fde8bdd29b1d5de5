/*
 * Forwards the script-facing physics calls to the PhysicsWorld of whichever world is current. That
 * world is looked up on each call, so no state is kept here. Line casts become ray casts whose
 * length is the distance between the points.
 */
#include "engine/physics/physics.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace morva {

const std::string& RaycastHit::tag() const {
    // A static string outlives the call, so a hit without an object can still return a reference.
    static const std::string none;
    return gameObject ? gameObject->tag() : none;
}

namespace Physics {

namespace {
PhysicsWorld& Current() { return PhysicsWorld::Of(World::Current()); }
}  // namespace

bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    return Current().Raycast(origin, direction, maxDistance, layerMask, &hit);
}

bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    return Current().Raycast(origin, direction, maxDistance, layerMask, nullptr);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return Current().Raycast(ray.origin, ray.direction, maxDistance, layerMask, &hit);
}

bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, int layerMask) {
    float length = Distance(start, end);
    // Coinciding points give no direction; the result is false and `hit` stays untouched.
    if (length <= 0) return false;
    // PhysicsWorld::Raycast normalizes the direction: (0,0,0) to (3,0,4) gives length 5 and
    // direction (0.6, 0, 0.8).
    return Current().Raycast(start, end - start, length, layerMask, &hit);
}

bool Linecast(Vec3 start, Vec3 end, int layerMask) {
    float length = Distance(start, end);
    if (length <= 0) return false;
    return Current().Raycast(start, end - start, length, layerMask, nullptr);
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) { Current().IgnoreCollision(a, b, ignore); }

bool GetIgnoreCollision(const Collider& a, const Collider& b) { return Current().IsIgnored(&a, &b); }

Vec3 gravity() { return Current().gravity(); }
void SetGravity(Vec3 g) { Current().SetGravity(g); }

}  // namespace Physics
}  // namespace morva
