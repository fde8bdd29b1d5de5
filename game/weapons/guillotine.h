// The guillotine in the cellar. Least version until the trap is built: it
// knows whether a melon lies in its cut area.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class giljotinTrigger : public Behaviour {
public:
    bool meloninPlace = false;  // the melon lies under the blade

    static void Reflect(TypeBuilder<giljotinTrigger>& t) { t.Field("meloninPlace", &giljotinTrigger::meloninPlace); }
};

}  // namespace morva
