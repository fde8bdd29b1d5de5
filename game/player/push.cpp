#include "game/player/push.h"

#include "engine/physics/rigidbody.h"

namespace morva {

void pushRigidbody::OnControllerColliderHit(const ControllerColliderHit& hit) {
    Rigidbody* body = hit.rigidbody;
    if (!body || body->isKinematic) return;
    // Nothing is pushed into the floor.
    if (hit.moveDirection.y < -0.3f) return;
    body->SetVelocity(Vec3(hit.moveDirection.x, 0, hit.moveDirection.z) * pushPower);
}

MORVA_REGISTER(pushRigidbody, Behaviour)

}  // namespace morva
