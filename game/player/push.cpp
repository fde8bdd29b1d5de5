#include "game/player/push.h"

#include <cmath>

#include "engine/physics/rigidbody.h"

namespace morva {

void pushRigidbody::OnControllerColliderHit(const ControllerColliderHit& hit) {
    Rigidbody* body = hit.rigidbody;
    if (!body || body->isKinematic) return;
    // The mover reports the direction of the whole move, which always carries
    // gravity; a touch on the capsule's side was made by the move's level part.
    Vec3 direction = hit.moveDirection;
    Vec3 level(direction.x, 0, direction.z);
    if (std::fabs(hit.normal.y) < 0.7f && level.SqrLength() > 1e-8f) direction = level.Normalized();
    // Nothing is pushed into the floor.
    if (direction.y < -0.3f) return;
    body->SetVelocity(Vec3(direction.x, 0, direction.z) * pushPower);
}

MORVA_REGISTER(pushRigidbody, Behaviour)

}  // namespace morva
