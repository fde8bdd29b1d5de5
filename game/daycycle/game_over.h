// The game over after the last day: four game-over scenes in turn, and the
// short one of Practice mode.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class playerDead : public Behaviour {
public:
    // Game-over scenes 1 to 3 and the Practice game over (timed sequences).
    Routine startEndScene();
    Routine startEndScene2();
    Routine startEndScene3();
    Routine gameOverNoMorva();
    // Game-over scene 4 (immediate).
    void startEndScene4();
};

}  // namespace morva
