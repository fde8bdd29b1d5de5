// Hands the window's events to the world's input: keys, the mouse (as the
// desktop's finger, and as look motion while captured), touchscreen fingers
// and game controller sticks, in the logical pixels the interface lays out in.
#pragma once

#include "engine/core/world.h"

union SDL_Event;

namespace morva {

// Feeds one window event; `logicalHeight` flips SDL's top-left y into the bottom-left convention.
void FeedWindowEvent(World& world, const SDL_Event& event, int logicalWidth, int logicalHeight);

// Tells the renderer's cameras and the input (and so the interface layout) the screen size in logical pixels.
void SetWorldScreenSize(World& world, int logicalWidth, int logicalHeight);

}  // namespace morva
