#include "game/player/inventory.h"

namespace morva {

void InventoryController::CheckInventory() { ++checkInventoryCalls; }

MORVA_REGISTER(InventoryController, Behaviour)
MORVA_REGISTER(haveObjects, Behaviour)

}  // namespace morva
