/*
 * Registers TriggerRecorder as a Behaviour, so scene text can name it.
 */
#include "physics_test_support.h"

namespace morva {
using testing::TriggerRecorder;
MORVA_REGISTER(TriggerRecorder, Behaviour)
}  // namespace morva
