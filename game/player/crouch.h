// The crouch button: the player ducks to sneak and to fit under things, and
// stands up again. Morva's eye and the door ray read whether the player crouches.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class playerCrawl : public Behaviour {
public:
    bool PlayerHukarSig = false;  // the player crouches

    static void Reflect(TypeBuilder<playerCrawl>& t) { t.Field("PlayerHukarSig", &playerCrawl::PlayerHukarSig); }
};

}  // namespace morva
