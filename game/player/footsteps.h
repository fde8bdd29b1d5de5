// The player's footstep sounds.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class Footsteps : public Behaviour {
public:
    bool day2 = false;
    bool day3 = false;

    static void Reflect(TypeBuilder<Footsteps>& t) { t.Field("day2", &Footsteps::day2).Field("day3", &Footsteps::day3); }
};

}  // namespace morva
