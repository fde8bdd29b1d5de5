// The player shoves loose things (chairs, buckets, books) out of the way by
// walking into them.
#pragma once

#include "engine/core/registry.h"
#include "engine/physics/character_controller.h"

namespace morva {

class pushRigidbody : public Behaviour, public ControllerHitListener {
public:
    // Metres per second given to a body per unit of the move's direction.
    float pushPower = 2.0f;

    void OnControllerColliderHit(const ControllerColliderHit& hit) override;

    static void Reflect(TypeBuilder<pushRigidbody>& t) { t.Field("pushPower", &pushRigidbody::pushPower); }
};

}  // namespace morva
