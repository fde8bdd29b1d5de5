// Applies the graphics choice of the options to the renderer's quality level.
#pragma once

#include "engine/core/registry.h"

namespace morva {

// Stored "graphSettings" 0 medium, 1 low, 2 high -> quality level 1, 0, 2.
class setGameQuality : public Behaviour {
public:
    void Start() override;
};

}  // namespace morva
