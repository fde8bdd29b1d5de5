// The on-screen buttons of carrying: take (or use) what the ring is on, drop
// what is held, and lay the held plank over the hole in the floor.
#pragma once

#include "engine/core/registry.h"
#include "engine/ui/controls.h"

namespace morva {

// On the pick-up button: a click asks the hand holder's item ray to act.
class SeeObjects : public Behaviour {
public:
    Ref<GameObject> handHolder;  // carries PickUp

    void Start() override;
    // Sets the pending press of the item ray.
    void PickUpButton();

    static void Reflect(TypeBuilder<SeeObjects>& t) {
        t.Field("handHolder", &SeeObjects::handHolder).Method("PickUpButton", &SeeObjects::PickUpButton);
    }
};

// On the drop button: drops the held item and hides the aim texts.
class dropObjects : public Behaviour {
public:
    Ref<GameObject> gameController;  // carries InventoryController
    Ref<Button> btn1;

    void Start() override;
    void TaskOnClick();

    static void Reflect(TypeBuilder<dropObjects>& t) {
        t.Field("gameController", &dropObjects::gameController)
            .Field("btn1", &dropObjects::btn1)
            .Method("TaskOnClick", &dropObjects::TaskOnClick);
    }
};

// On the place button: lays the held plank over the hole.
class placePlankaHole : public Behaviour {
public:
    Ref<GameObject> gameController;  // carries InventoryController
    Ref<Button> btn1;

    void Start() override;
    void TaskOnClick();

    static void Reflect(TypeBuilder<placePlankaHole>& t) {
        t.Field("gameController", &placePlankaHole::gameController)
            .Field("btn1", &placePlankaHole::btn1)
            .Method("TaskOnClick", &placePlankaHole::TaskOnClick);
    }
};

}  // namespace morva
