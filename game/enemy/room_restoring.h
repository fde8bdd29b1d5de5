// Room restoring: started at each day end and when Morva has tidied up after a
// noise, to put back the furniture and ornaments the player knocked over.
// Least version: it counts the starts; the putting back is not built yet.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class furnitureControlls : public Behaviour {
public:
    // Will remove each fallen object and make a fresh one at its home place.
    Routine cleanUp();

    // Until the restoring is built: how many times it was started (not scene state).
    int cleanUpStarts = 0;
};

}  // namespace morva
