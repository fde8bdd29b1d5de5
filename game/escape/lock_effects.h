// Small effects the locks and mechanisms share when the player works them: a
// clip played on the object, a body let fall. A missing animation or body skips
// the effect and warns once, naming the object.
#pragma once

#include "engine/core/world.h"

namespace morva {

// Plays `clip` on `object`'s Animation.
void PlayOn(GameObject& object, const char* clip);
// Plays `clip` on the object of `owner`'s reference `object` (one warning when it is missing).
void PlayOn(const Ref<GameObject>& object, const char* clip, const Behaviour& owner);
// `object`'s body stops being kinematic, so it falls.
void Fall(GameObject& object);

}  // namespace morva
