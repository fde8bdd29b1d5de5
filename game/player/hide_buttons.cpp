#include "game/player/hide_buttons.h"

namespace morva {

MORVA_REGISTER(bedButton, Behaviour)
MORVA_REGISTER(bedButton2, bedButton)
MORVA_REGISTER(bedButton3, bedButton)
MORVA_REGISTER(coffinButton, Behaviour)
MORVA_REGISTER(coffinButtonBackyard, coffinButton)

}  // namespace morva
