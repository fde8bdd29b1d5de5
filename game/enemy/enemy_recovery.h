// Morva's return after a knock-out: the countdown on the game controller that
// brings her back to one of her start points.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class morvaRestart : public Behaviour {
public:
    // The player died while her lifeless copy lay in the house: end the countdown now.
    bool playerFallDead = false;

    static void Reflect(TypeBuilder<morvaRestart>& t) { t.Field("playerFallDead", &morvaRestart::playerFallDead); }
};

}  // namespace morva
