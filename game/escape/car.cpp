#include "game/escape/car.h"

namespace morva {

MORVA_REGISTER(checkTheCar, Behaviour)
MORVA_REGISTER(insideCarButton, Behaviour)

}  // namespace morva
