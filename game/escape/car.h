// The car in the garage: the player's last way out. Morva reads whether it
// is moving before she reaches in to pull the player out.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class checkTheCar : public Behaviour {
public:
    bool carMoving = false;  // the car is driving

    static void Reflect(TypeBuilder<checkTheCar>& t) { t.Field("carMoving", &checkTheCar::carMoving); }
};

// The hide button inside the car.
class insideCarButton : public Behaviour {
public:
    bool PlayerHiding = false;

    static void Reflect(TypeBuilder<insideCarButton>& t) { t.Field("PlayerHiding", &insideCarButton::PlayerHiding); }
};

}  // namespace morva
