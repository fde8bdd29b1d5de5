#include "game/player/footsteps.h"

namespace morva {

MORVA_REGISTER(Footsteps, Behaviour)

}  // namespace morva
