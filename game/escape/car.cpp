/*
 * Once the loose flag is set, each frame takes its time off the countdown, and the object is
 * destroyed at zero.
 */
#include "game/escape/car.h"

#include "engine/core/world.h"

namespace morva {

void destroyCarDoor::Update() {
    if (!destroyBrokenCardorr) return;
    brokenCardoorTimer -= Time::deltaTime();
    if (brokenCardoorTimer <= 0) Destroy(&gameObject());
}

MORVA_REGISTER(checkTheCar, Behaviour)
MORVA_REGISTER(insideCarButton, Behaviour)
MORVA_REGISTER(carFrontSensor, Behaviour)
MORVA_REGISTER(destroyCarDoor, Behaviour)

}  // namespace morva
