// The breaking floor and the plank that bridges it: a stretch of floor gives
// way the first time the player steps on it, and standing at the hole with a
// plank in hand shows a ghost plank and the place button.
#pragma once

#include "engine/core/registry.h"
#include "engine/physics/rigidbody.h"

namespace morva {

// The trigger over the breaking floor: the four pieces fall, once.
class triggerFallFloor : public Behaviour {
public:
    Ref<Rigidbody> bit1, bit2, bit3, bit4;  // the floor pieces, kinematic until they break
    Ref<GameObject> soundHolder;            // carries the sound bank
    Ref<GameObject> placePlankTrigger;      // carries the hole's placePlanka

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<triggerFallFloor>& t);
};

// The trigger volume at the hole.
class placePlanka : public Behaviour {
public:
    Ref<GameObject> gameController;   // carries InventoryController
    Ref<GameObject> highlightPlanka;  // the ghost plank over the hole
    bool holeOpen = false;            // the floor has broken
    bool startText = false;           // the hint to use a plank was given
    Ref<GameObject> PlaceButton;
    Ref<GameObject> text;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    // Shows `text` for 3.0 s after 3.0 s (nothing starts it).
    Routine textTimer();

    static void Reflect(TypeBuilder<placePlanka>& t);

private:
    void ShowGhost();
};

}  // namespace morva
