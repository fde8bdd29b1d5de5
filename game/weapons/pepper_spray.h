// The pepper spray's button. Least version: taking the spray resets whether a
// spray is running; the spraying itself is still to come.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class sprayPepper : public Behaviour {
public:
    bool sprayTime = false;  // a spray is running

    static void Reflect(TypeBuilder<sprayPepper>& t) { t.Field("sprayTime", &sprayPepper::sprayTime); }
};

}  // namespace morva
