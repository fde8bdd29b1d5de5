#include "game/escape/car.h"

namespace morva {

MORVA_REGISTER(checkTheCar, Behaviour)

}  // namespace morva
