#include "game/escape/prison_door.h"

namespace morva {

MORVA_REGISTER(prisonDoorOpenClose, Behaviour)

}  // namespace morva
