/*
 * Running cleanUp only raises a counter and finishes without waiting.
 */
#include "game/enemy/room_restoring.h"

namespace morva {

Routine furnitureControlls::cleanUp() {
    ++cleanUpStarts;
    co_return;
}

MORVA_REGISTER(furnitureControlls, Behaviour)

}  // namespace morva
