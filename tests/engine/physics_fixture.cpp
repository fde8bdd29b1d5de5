/*
 * Registers the callback-recording script with the engine as a Behaviour.
 */
#include "physics_fixture.h"

namespace morva {
using testing::TriggerRecorder;
MORVA_REGISTER(TriggerRecorder, Behaviour)
}  // namespace morva
