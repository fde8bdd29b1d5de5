/*
 * Registers the test scripts Recorder and FieldHolder, each with Behaviour.
 */
#include "core_test_scripts.h"

namespace morva {
using testing::FieldHolder;
using testing::Recorder;
MORVA_REGISTER(Recorder, Behaviour)
MORVA_REGISTER(FieldHolder, Behaviour)
}  // namespace morva
