#include "game/enemy/perception.h"

namespace morva {

MORVA_REGISTER(EnemyEye, Behaviour)

}  // namespace morva
