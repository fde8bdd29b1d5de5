#include "game/player/pickup.h"

namespace morva {

MORVA_REGISTER(PickUp, Behaviour)

}  // namespace morva
