#include "game/enemy/morva_controller.h"

namespace morva {

MORVA_REGISTER(EnemyAIMorva, Behaviour)

}  // namespace morva
