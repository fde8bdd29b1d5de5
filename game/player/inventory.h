// The item list: which item the player holds (one have-flag per item) and the
// buttons and hints that go with it. Least version: the car key's flag that
// the door button reads for the boot lid, and the pressure plate's flag.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class InventoryController : public Behaviour {
public:
    // Shows the buttons that fit the held item (called after every change of it).
    void CheckInventory();
    // How many times the item buttons were brought up to date (not scene state).
    int checkInventoryCalls = 0;
    bool havecarKey = false;  // the player holds the car key

    static void Reflect(TypeBuilder<InventoryController>& t) {
        t.Method("CheckInventory", &InventoryController::CheckInventory).Field("havecarKey", &InventoryController::havecarKey);
    }
};

// The pictures of the items that go together; the pressure plate says when the player stands on it.
class haveObjects : public Behaviour {
public:
    bool playerStandOnPlatta = false;

    static void Reflect(TypeBuilder<haveObjects>& t) {
        t.Field("playerStandOnPlatta", &haveObjects::playerStandOnPlatta);
    }
};

}  // namespace morva
