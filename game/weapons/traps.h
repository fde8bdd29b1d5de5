// The traps and their blood overlays: the screen the player sees when a trap
// bites, the spider bites or Morva's blow lands.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class playerInBeartrap : public Behaviour {
public:
    // Morva's blow has landed.
    void playerHit();
    // The player is held (a fall, an explosion, a trap).
    void playerStuck();
    int playerStuckCalls = 0;

    // Until the overlays are built: how many blows landed (not scene state).
    int playerHitCalls = 0;

    static void Reflect(TypeBuilder<playerInBeartrap>& t) {
        t.Method("playerHit", &playerInBeartrap::playerHit).Method("playerStuck", &playerInBeartrap::playerStuck);
    }
};

}  // namespace morva
