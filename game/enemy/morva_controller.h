// Morva's controller: the hub of the enemy. Hiding places, her eye, noise
// sources, weapons and the day cycle talk to her through these public flags.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class EnemyAIMorva : public Behaviour {
public:
    // Flags and timers the day start resets when the player gets up.
    float timerBed = 0;
    bool playerNearMorva = false;
    bool playerHaveTeddy = false;
    bool playerHiding = false;
    bool morvaInBastu = false;
    float bastuTimer = 15;
    float bastuDoorTimer = 20;
    bool bastuTimeOff = false;

    static void Reflect(TypeBuilder<EnemyAIMorva>& t) {
        t.Field("timerBed", &EnemyAIMorva::timerBed)
            .Field("playerNearMorva", &EnemyAIMorva::playerNearMorva)
            .Field("playerHaveTeddy", &EnemyAIMorva::playerHaveTeddy)
            .Field("playerHiding", &EnemyAIMorva::playerHiding)
            .Field("morvaInBastu", &EnemyAIMorva::morvaInBastu)
            .Field("bastuTimer", &EnemyAIMorva::bastuTimer)
            .Field("bastuDoorTimer", &EnemyAIMorva::bastuDoorTimer)
            .Field("bastuTimeOff", &EnemyAIMorva::bastuTimeOff);
    }
};

}  // namespace morva
