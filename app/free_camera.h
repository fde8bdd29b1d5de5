// Tools for looking at a scene: a free-flying camera (WASD, mouse, Space and
// Ctrl for up and down, Shift for speed), a fixed view for screenshots, and
// objects hidden for views of a floor from above.
#pragma once

#include "app/runner.h"
#include "engine/core/world.h"

namespace morva {

class FreeCamera : public Behaviour {
public:
    // Metres per second, and degrees per unit of the look axes.
    float speed = 4;
    float turnRate = 120;
    float pitch = 0;
    float yaw = 0;

    void Update() override;
};

// After the scene loaded: hides the --hide objects and adds the free or fixed camera.
// Returns "" or what could not be applied.
std::string ApplyViewOptions(World& world, const RunOptions& options);

// Before the scene loads: a touchscreen device (--touch) and the screen's safe-area margins.
void ApplyDeviceOptions(World& world, const RunOptions& options);

}  // namespace morva
