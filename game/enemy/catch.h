// Morva's catch: the inspection of the hiding place the player slipped into
// in front of her, the catch itself (with or without pulling the player out
// and striking), the bear trap she drops after a search and the tidying-up
// she sends the room restoring to do after a noise.
#pragma once

#include "game/enemy/morva_controller.h"
