// The door button: the player's ray that opens and closes the door in view.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class openDoors : public Behaviour {
public:
    // The player is caught: the door button does nothing.
    bool playerTaken = false;

    static void Reflect(TypeBuilder<openDoors>& t) { t.Field("playerTaken", &openDoors::playerTaken); }
};

}  // namespace morva
