/*
 * Registers the fixture scripts under unqualified names, so scene files can name them.
 */
#include "core_fixture.h"

namespace morva {
using testing::FieldHolder;
using testing::Keeper;
using testing::Recorder;
MORVA_REGISTER(Recorder, Behaviour)
MORVA_REGISTER(FieldHolder, Behaviour)
MORVA_REGISTER(Keeper, Behaviour)
}  // namespace morva
