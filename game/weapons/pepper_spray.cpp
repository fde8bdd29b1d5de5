/*
 * Registers the spray component; its flag is reflected in the header.
 */
#include "game/weapons/pepper_spray.h"

namespace morva {

MORVA_REGISTER(sprayPepper, Behaviour)

}  // namespace morva
