/*
 * Registers StepCounter as a Behaviour with the engine's type registry.
 */
#include "anim_fixture.h"

namespace morva {
using testing::StepCounter;
MORVA_REGISTER(StepCounter, Behaviour)
}  // namespace morva
