// Morva at doors and on the floors of the house: her door probe decides, by
// the tag of the door in front of her, whether she opens it, tries it or gives
// up; her ground probe changes her catch distance on the stairs and her footsteps on gravel.
#pragma once

#include "game/enemy/morva_controller.h"
