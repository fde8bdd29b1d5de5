// The second, simpler enemy that follows the player through the house.
// Least version: what the wardrobe tells it (it loses a player hidden inside);
// its patrol, chase and swing come with the follower itself.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class AIfollow : public Behaviour {
public:
    bool playerHiding = false;  // the player is shut in the wardrobe

    static void Reflect(TypeBuilder<AIfollow>& t) { t.Field("playerHiding", &AIfollow::playerHiding); }
};

}  // namespace morva
