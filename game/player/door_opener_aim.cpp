/*
 * Casts a 4 metre ray from yellowRay1 each frame and shows or hides the door button by the tag of
 * what it hits. Without that object the button keeps its state.
 */
#include "game/player/door_opener_aim.h"

#include "engine/physics/physics.h"
#include "game/common/scene_refs.h"

namespace morva {

void SeeDooropener::Update() {
    GameObject* eye = Present(yellowRay1, *this);
    if (!eye) return;
    RaycastHit hit;
    const bool any = Physics::Raycast(eye->transform().position(), eye->transform().forward(), hit, kRayLength);
    if (!any || !hit.gameObject || hit.gameObject->CompareTag("Untagged")) {
        // The activeSelf test means SetActive(false) runs only when the button is still on.
        if (GameObject* button = Present(hitDoorButton, *this))
            if (button->activeSelf()) button->SetActive(false);
    } else if (hit.gameObject->CompareTag("dooropener")) {
        SetActive(hitDoorButton, true, *this);
    }
    // Any other tag leaves the button as it is.
}

MORVA_REGISTER(SeeDooropener, Behaviour)

}  // namespace morva
