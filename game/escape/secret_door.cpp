/*
 * Swings the secret door open when the player enters the volume, switches on the door's sound
 * object, and destroys the trigger object so that the opening is not repeated.
 */
#include "game/escape/secret_door.h"

#include "engine/anim/animation.h"
#include "engine/physics/collider.h"
#include "game/common/scene_refs.h"

namespace morva {

void openSecretDoorTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (GameObject* d = Present(door, *this))
        if (auto* clips = d->GetComponent<Animation>()) clips->Play("SecretDoorOpen");
    SetActive(doorljud, true, *this);
    if (GameObject* volume = Present(doorTrigger, *this)) Destroy(volume);
}

MORVA_REGISTER(openSecretDoorTrigger, Behaviour)

}  // namespace morva
