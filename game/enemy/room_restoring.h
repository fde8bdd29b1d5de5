// Room restoring: puts back the furniture and ornaments the player knocked
// over, at each day end and when Morva has tidied up after a noise.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class furnitureControlls : public Behaviour {
public:
    // Removes each fallen object and makes a fresh one at its home place.
    Routine cleanUp();

    // Until the restoring is built: how many times it was started (not scene state).
    int cleanUpStarts = 0;
};

}  // namespace morva
