// The secret door in the living room wall: its button opens it a crack and
// wakes this volume; walking up to the crack swings it open.
#pragma once

#include "engine/core/registry.h"

namespace morva {

class openSecretDoorTrigger : public Behaviour {
public:
    Ref<GameObject> door;         // plays "SecretDoorOpen"
    Ref<GameObject> doorljud;     // its sound, playing when switched on
    Ref<GameObject> doorTrigger;  // the volume itself, gone once used

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<openSecretDoorTrigger>& t) {
        t.Field("door", &openSecretDoorTrigger::door)
            .Field("doorljud", &openSecretDoorTrigger::doorljud)
            .Field("doorTrigger", &openSecretDoorTrigger::doorTrigger);
    }
};

}  // namespace morva
