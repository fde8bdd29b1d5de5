/*
 * Registers morvaRestart with the engine's type registry as a Behaviour.
 */
#include "game/enemy/enemy_recovery.h"

namespace morva {

MORVA_REGISTER(morvaRestart, Behaviour)

}  // namespace morva
