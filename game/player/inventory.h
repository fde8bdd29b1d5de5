// The item list: which item the player holds (one have-flag per item) and the
// buttons and hints that go with it.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class InventoryController : public Behaviour {
public:
    // Shows the buttons that fit the held item (called after every change of it).
    void CheckInventory();
    // How many times the item buttons were brought up to date (not scene state).
    int checkInventoryCalls = 0;

    static void Reflect(TypeBuilder<InventoryController>& t) {
        t.Method("CheckInventory", &InventoryController::CheckInventory);
    }
};

}  // namespace morva
