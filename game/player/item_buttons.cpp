#include "game/player/item_buttons.h"

#include "game/common/scene_refs.h"
#include "game/player/inventory.h"
#include "game/player/pickup.h"

namespace morva {

void SeeObjects::Start() {
    // The button's own touch test: a click is a touch that ends inside it.
    if (auto* button = gameObject().GetComponent<Button>()) button->AddClickHandler([this] { PickUpButton(); });
}

void SeeObjects::PickUpButton() {
    if (auto* pickup = ComponentOf<PickUp>(handHolder, *this)) pickup->pickUp = true;
}

void dropObjects::Start() {
    if (Button* b = Present(btn1, *this)) b->AddClickHandler([this] { TaskOnClick(); });
}

void dropObjects::TaskOnClick() {
    if (auto* inventory = ComponentOf<InventoryController>(gameController, *this)) {
        inventory->CheckInventory();
        inventory->NoObjectText();
    }
}

void placePlankaHole::Start() {
    if (Button* b = Present(btn1, *this)) b->AddClickHandler([this] { TaskOnClick(); });
}

void placePlankaHole::TaskOnClick() {
    if (auto* inventory = ComponentOf<InventoryController>(gameController, *this))
        inventory->placePlankaHole();
}

MORVA_REGISTER(SeeObjects, Behaviour)
MORVA_REGISTER(dropObjects, Behaviour)
MORVA_REGISTER(placePlankaHole, Behaviour)

}  // namespace morva
