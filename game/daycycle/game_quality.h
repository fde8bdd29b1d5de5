// Applies the graphics choices of the options to the renderer: the quality
// level, and the brightness (a gamma step on the 3D view).
#pragma once

#include "engine/core/registry.h"

namespace morva {

// Stored "graphSettings" 0 medium, 1 low, 2 high -> quality level 1, 0, 2.
class setGameQuality : public Behaviour {
public:
    void Start() override;
};

// The stored "brightness" (percent, 100 when never set, clamped to 50..200),
// applied every frame so a change in the options shows at once.
class setGameBrightness : public Behaviour {
public:
    void Start() override { Update(); }
    void Update() override;
};

}  // namespace morva
