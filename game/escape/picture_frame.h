// The picture frame in the living room: standing at it puts the pieces the
// player carries into the frame, one per physics step.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class tavelbitTrigger : public Behaviour {
public:
    Ref<GameObject> gameController;  // carries the inventory and the day start
    Ref<GameObject> tb1Ram, tb2Ram, tb3Ram, tb4Ram;      // the pieces shown in the frame
    Ref<GameObject> tb1Hand, tb2Hand, tb3Hand, tb4Hand;  // the pieces in the hand
    Ref<GameObject> dropObjectButton, mittenRing;
    Ref<GameObject> soundHolder;  // carries soundEffects

    void OnTriggerStay(Collider& other) override;

    static void Reflect(TypeBuilder<tavelbitTrigger>& t);
};

}  // namespace morva
