// Taking, carrying and using items through the player's item ray. The prison
// camera marks the player as locked in the cell, which the lock rows read.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class PickUp : public Behaviour {
public:
    bool playerInPrison = false;  // the prison camera has locked the player in the cell
    bool playerTaken = false;     // the player is caught: the item ray does nothing
    bool dropObject = false;      // drop the held item

    static void Reflect(TypeBuilder<PickUp>& t) {
        t.Field("playerInPrison", &PickUp::playerInPrison)
            .Field("playerTaken", &PickUp::playerTaken)
            .Field("dropObject", &PickUp::dropObject);
    }
};

}  // namespace morva
