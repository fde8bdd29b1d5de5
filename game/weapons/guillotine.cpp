/*
 * Registers the guillotine's trigger; its state and reflection are in the header.
 */
#include "game/weapons/guillotine.h"

namespace morva {

MORVA_REGISTER(giljotinTrigger, Behaviour)

}  // namespace morva
