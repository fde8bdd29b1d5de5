#include "game/weapons/traps.h"

namespace morva {

void playerInBeartrap::playerStuck() { ++playerStuckCalls; }

void playerInBeartrap::playerHit() { ++playerHitCalls; }

MORVA_REGISTER(playerInBeartrap, Behaviour)

}  // namespace morva
