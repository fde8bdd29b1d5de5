// What Morva perceives: her eye sets her sight flags.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class EnemyEye : public Behaviour {
public:
    // How far she sees, in metres.
    float seeRange = 200;

    static void Reflect(TypeBuilder<EnemyEye>& t) { t.Field("seeRange", &EnemyEye::seeRange); }
};

}  // namespace morva
