#include "engine/physics/character_controller.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace morva {

int CharacterController::Move(Vec3 motion) { return PhysicsWorld::Of(world()).MoveCharacter(*this, motion); }

ColliderGeometry CharacterController::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.axis = 1;
    g.radius = std::max(radius, 0.001f);
    g.height = std::max(height, 2 * g.radius);
    g.center = center;
    return g;
}

void CharacterController::EngineEnable() {
    // Switched on again (the "off, move, on" teleport): it starts from its new pose at rest.
    velocity_ = Vec3{};
    grounded_ = false;
    flags_ = 0;
    Collider::EngineEnable();
}

MORVA_REGISTER(CharacterController, Collider)

}  // namespace morva
