// Taking, carrying and using items through the player's item ray. The prison
// camera marks the player as locked in the cell, which the lock rows read.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class PickUp : public Behaviour {
public:
    bool playerInPrison = false;  // the prison camera has locked the player in the cell

    static void Reflect(TypeBuilder<PickUp>& t) { t.Field("playerInPrison", &PickUp::playerInPrison); }
};

}  // namespace morva
