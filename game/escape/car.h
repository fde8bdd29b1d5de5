// The car in the garage: the player's last way out. Morva reads whether it
// is moving before she reaches in to pull the player out. Least version: the
// flags the door button writes (the garage door is open; the loose car door
// falls off and is cleared away 20 s later) and whether the player carries
// the car key, which the item list keeps.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class checkTheCar : public Behaviour {
public:
    bool carMoving = false;         // the car is driving
    bool playerHaveCarKey = false;  // the player carries the car key

    static void Reflect(TypeBuilder<checkTheCar>& t) {
        t.Field("carMoving", &checkTheCar::carMoving).Field("playerHaveCarKey", &checkTheCar::playerHaveCarKey);
    }
};

// The hide button inside the car.
class insideCarButton : public Behaviour {
public:
    bool PlayerHiding = false;

    static void Reflect(TypeBuilder<insideCarButton>& t) { t.Field("PlayerHiding", &insideCarButton::PlayerHiding); }
};

// The trigger at the garage door that the car drives into.
class carFrontSensor : public Behaviour {
public:
    bool garagedoorOpen = false;  // the garage door has been opened

    static void Reflect(TypeBuilder<carFrontSensor>& t) { t.Field("garagedoorOpen", &carFrontSensor::garagedoorOpen); }
};

// The car's broken door: once knocked loose it lies on the floor for a while, then goes.
class destroyCarDoor : public Behaviour {
public:
    float brokenCardoorTimer = 20.0f;  // seconds left once loose
    bool destroyBrokenCardorr = false;  // knocked loose by the door button

    void Update() override;

    static void Reflect(TypeBuilder<destroyCarDoor>& t) {
        t.Field("brokenCardoorTimer", &destroyCarDoor::brokenCardoorTimer)
            .Field("destroyBrokenCardorr", &destroyCarDoor::destroyBrokenCardorr);
    }
};

}  // namespace morva
