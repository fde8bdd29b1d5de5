// The player's first-person controller.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class FPSControllerNEW : public Behaviour {
public:
    // Day flags: footsteps and speeds differ on day 2 and from day 3 on.
    bool day2 = false;
    bool day3 = false;

    static void Reflect(TypeBuilder<FPSControllerNEW>& t) {
        t.Field("day2", &FPSControllerNEW::day2).Field("day3", &FPSControllerNEW::day3);
    }
};

}  // namespace morva
