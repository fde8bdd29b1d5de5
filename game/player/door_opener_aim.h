// The door opener: while the view rests on one, the door button shows.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class SeeDooropener : public Behaviour {
public:
    Ref<GameObject> yellowRay1;     // the ray starts here and runs along its forward axis
    Ref<GameObject> hitDoorButton;  // the door button

    static constexpr float kRayLength = 4.0f;  // metres

    void Update() override;

    static void Reflect(TypeBuilder<SeeDooropener>& t) {
        t.Field("yellowRay1", &SeeDooropener::yellowRay1).Field("hitDoorButton", &SeeDooropener::hitDoorButton);
    }
};

}  // namespace morva
