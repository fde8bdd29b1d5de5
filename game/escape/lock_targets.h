// The locks and mechanisms the player works with the held item: the targets
// of the item ray, in the order their tags are tested after the items. Each
// row names the item it needs and the hint shown without it; a press with the
// item applies the effect once.
#pragma once

#include <vector>

#include "game/player/pickup.h"

namespace morva {

const std::vector<AimRow>& LockRowsInOrder();

}  // namespace morva
