/*
 * Registers the StepCounter script as a Behaviour with the registry.
 */
#include "anim_test_scripts.h"

namespace morva {
using testing::StepCounter;
MORVA_REGISTER(StepCounter, Behaviour)
}  // namespace morva
