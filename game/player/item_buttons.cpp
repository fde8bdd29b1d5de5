/*
 * Connects the on-screen buttons to the carrying code. Start adds a click handler, and a click
 * then either sets a flag on PickUp or calls InventoryController directly. The handlers hold a Ref
 * to their script and check it on each click, so a click that comes after the script is gone does
 * nothing.
 */
#include "game/player/item_buttons.h"

#include "game/common/scene_refs.h"
#include "game/player/inventory.h"
#include "game/player/pickup.h"

namespace morva {

void SeeObjects::Start() {
    // The button's own touch test: a click is a touch that ends inside it.
    if (auto* button = gameObject().GetComponent<Button>()) {
        Ref<SeeObjects> self(this);
        button->AddClickHandler([self] {
            if (SeeObjects* s = self.get()) s->PickUpButton();
        });
    }
}

void SeeObjects::PickUpButton() {
    // Only raises a flag: PickUp::Aim acts on it and clears it once a known thing is aimed at, so
    // two clicks before then count as one.
    if (auto* pickup = ComponentOf<PickUp>(handHolder, *this)) pickup->pickUp = true;
}

void dropObjects::Start() {
    if (Button* b = Present(btn1, *this)) {
        Ref<dropObjects> self(this);
        b->AddClickHandler([self] {
            if (dropObjects* s = self.get()) s->TaskOnClick();
        });
    }
}

void dropObjects::TaskOnClick() {
    if (auto* inventory = ComponentOf<InventoryController>(gameController, *this)) {
        inventory->CheckInventory();
        inventory->NoObjectText();
    }
}

void placePlankaHole::Start() {
    if (Button* b = Present(btn1, *this)) {
        Ref<placePlankaHole> self(this);
        b->AddClickHandler([self] {
            if (placePlankaHole* s = self.get()) s->TaskOnClick();
        });
    }
}

void placePlankaHole::TaskOnClick() {
    if (auto* inventory = ComponentOf<InventoryController>(gameController, *this))
        inventory->placePlankaHole();
}

MORVA_REGISTER(SeeObjects, Behaviour)
MORVA_REGISTER(dropObjects, Behaviour)
MORVA_REGISTER(placePlankaHole, Behaviour)

}  // namespace morva
