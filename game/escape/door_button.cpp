#include "game/escape/door_button.h"

namespace morva {

MORVA_REGISTER(openDoors, Behaviour)

}  // namespace morva
