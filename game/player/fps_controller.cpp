#include "game/player/fps_controller.h"

namespace morva {

MORVA_REGISTER(FPSControllerNEW, Behaviour)

}  // namespace morva
