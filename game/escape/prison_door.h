// The prison cell's door: the camera slams and locks it on the player, two
// hinge pins can be pulled to break it loose, and Morva opens it when she comes.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class prisonDoorOpenClose : public Behaviour {
public:
    bool doorLocked = false;  // locked by the prison camera

    static void Reflect(TypeBuilder<prisonDoorOpenClose>& t) {
        t.Field("doorLocked", &prisonDoorOpenClose::doorLocked);
    }
};

}  // namespace morva
